/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context: it passes on input, shows frames
 * and keeps their pace. createWindowPlatform() makes the window and context and hands both to
 * WindowPlatform, which polls input only once attach() has given it a world. attach() puts the
 * renderer, the sound backend and a WorldLink into that world, so whichever of the world and the
 * platform is destroyed first can let the other know. Frame timing is measured from last_, which
 * the pause in pollEvents() also resets.
 */
#include "platform/sdl/gl.h"  // before SDL

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "platform/platform.h"
#include "platform/sdl/font.h"
#include "platform/sdl/gamepad_events.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/mixer_backend.h"
#include "platform/sdl/url_opener.h"

namespace platform {

namespace {

// The mouse is the touch with this id; fingers get ids from 1 up.
constexpr int kMouseTouch = 0;

// The keys the game reads, by the physical key (so WASD stays put on any layout).
constexpr std::pair<SDL_Scancode, engine::Key> kKeys[] = {
    {SDL_SCANCODE_W, engine::Key::W},           {SDL_SCANCODE_A, engine::Key::A},
    {SDL_SCANCODE_S, engine::Key::S},           {SDL_SCANCODE_D, engine::Key::D},
    {SDL_SCANCODE_E, engine::Key::E},           {SDL_SCANCODE_F, engine::Key::F},
    {SDL_SCANCODE_Q, engine::Key::Q},           {SDL_SCANCODE_UP, engine::Key::Up},
    {SDL_SCANCODE_DOWN, engine::Key::Down},     {SDL_SCANCODE_LEFT, engine::Key::Left},
    {SDL_SCANCODE_RIGHT, engine::Key::Right},   {SDL_SCANCODE_SPACE, engine::Key::Space},
    {SDL_SCANCODE_RETURN, engine::Key::Enter},  {SDL_SCANCODE_KP_ENTER, engine::Key::Enter},
    {SDL_SCANCODE_ESCAPE, engine::Key::Escape}, {SDL_SCANCODE_BACKSPACE, engine::Key::Backspace},
    {SDL_SCANCODE_TAB, engine::Key::Tab},       {SDL_SCANCODE_LSHIFT, engine::Key::Shift},
    {SDL_SCANCODE_RSHIFT, engine::Key::Shift},
};

// A key that isn't in the table gives false and leaves out unwritten, so the caller may use it
// only on true.
bool mapKey(SDL_Scancode sc, engine::Key& out) {
    for (const auto& [code, key] : kKeys)
        if (code == sc) {
            out = key;
            return true;
        }
    return false;
}

// Declared early because the link holds a pointer to the platform while the platform creates the
// link.
class WindowPlatform;

// Lets the platform know when the world goes first (the usual order: the world, with the
// renderer and the sound backend it holds, is torn down while the window still exists).
struct WorldLink : engine::Subsystem {
    explicit WorldLink(WindowPlatform* p) : platform(p) {}
    ~WorldLink() override;
    WindowPlatform* platform;
};

class WindowPlatform final : public Platform {
  public:
    // Takes over the window and the context; the destructor frees them. The clock starts here, so
    // the first frame's time counts from construction.
    WindowPlatform(SDL_Window* w, SDL_GLContext ctx, PlatformOptions o)
        : window_(w), gl_(ctx), options_(std::move(o)) {
        last_ = SDL_GetPerformanceCounter();
    }

    ~WindowPlatform() override {
        if (world_) {
            // The world outlives the window: take back what needs the GL context and the
            // sound device while they are still there.
            if (auto* rs = world_->get<engine::RenderSystem>()) rs->setRenderer(nullptr);
            if (auto* audio = world_->get<engine::AudioSystem>()) audio->setBackend(nullptr);
            // The link stays in the world after this object is gone; without this its destructor
            // would call worldGone() on a dead platform.
            if (link_) link_->platform = nullptr;
        }
        SDL_StopTextInput();
        // The fence belongs to the context, so it goes first, then the context, then its window,
        // and last the SDL subsystems that were started for them.
        if (inFlight_) glDeleteSync(inFlight_);
        SDL_GL_DeleteContext(gl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool isHeadless() const override { return false; }

    // Failures here don't stop the game: a renderer that can't start is logged and still handed
    // over, and a missing sound device leaves the game silent. Sound that was switched off in the
    // options gives no warning.
    void attach(engine::World& world) override {
        world_ = &world;
        link_ = &world.install<WorldLink>(this);
        engine::Log& log = world.log();
        auto font = Font::load(options_.fontFile, log);
        auto renderer = std::make_unique<GlRenderer>(window_, std::move(font));
        std::string error;
        if (!renderer->ok(error)) log.error("The renderer could not start: " + error);
        // Taken before the move below, which empties the unique_ptr. screenshot() draws through
        // this pointer.
        renderer_ = renderer.get();
        if (auto* rs = world.get<engine::RenderSystem>()) rs->setRenderer(std::move(renderer));
        if (auto* es = world.get<engine::EventSystem>()) es->setHoverEnabled(true);

        if (auto* audio = world.get<engine::AudioSystem>()) {
            std::string why;
            auto mixer = options_.audio ? MixerBackend::open(why) : nullptr;
            if (mixer)
                audio->setBackend(std::move(mixer));
            else if (options_.audio)
                log.warning("No audio device (" + why + "): playing silent");
        }
        if (auto* app = world.get<engine::Application>()) {
            app->setFrameRateCap(options_.fpsCap);  // the player's saved choice may follow
            engine::Log* l = &log;
            app->onOpenUrl = [l](const std::string& url) {
                std::string error;
                if (!openUrlInBrowser(url, error))
                    l->warning("Web address not opened: " + url + " (" + error + ")");
            };
        }
        // Gives the Input its first screen size; later ones come from size events and full-screen
        // changes.
        updateScreenSize();
    }

    // False means the player wants to quit. Before attach(), or after the world has gone, there is
    // nothing to feed and it returns true at once.
    bool pollEvents() override {
        if (!world_) return true;
        auto* in = world_->get<engine::Input>();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!handle(e, in)) return false;
        // Done after the queue is empty, so focus lost and regained within one poll doesn't start
        // the pause below.
        followFullScreen();
        // While the window is in the background the game holds still: no frames are
        // stepped, so game time, timers and routines wait, and the sound pauses.
        if (unfocused_ && options_.pauseWhenUnfocused) {
            if (auto* audio = world_->get<engine::AudioSystem>()) audio->setPaused(true);
            while (unfocused_) {
                // Sleeps until an event comes, waking at least every 250 ms. The events still go
                // through handle(), which is what clears unfocused_ or reports a quit.
                if (!SDL_WaitEventTimeout(&e, 250)) continue;
                if (!handle(e, in)) return false;
            }
            if (auto* audio = world_->get<engine::AudioSystem>()) audio->setPaused(false);
            last_ = SDL_GetPerformanceCounter();  // no time jump after the pause
        }
        auto* es = world_->get<engine::EventSystem>();
        bool wantText = es && es->wantsTextInput();
        // SDL is told only when the wish changes, not on every poll.
        if (wantText != textInput_) {
            textInput_ = wantText;
            if (wantText)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        }
        return true;
    }

    // Full screen at the desktop's resolution whenever the game asks for it.
    void followFullScreen() {
        auto* app = world_->get<engine::Application>();
        if (!app || app->fullScreen() == fullScreen_) return;
        // Recorded before the attempt, so a refused change is logged once and not again at every
        // poll.
        fullScreen_ = app->fullScreen();
        if (SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            world_->log().warning(std::string("Full screen not changed: ") + SDL_GetError());
        updateScreenSize();
    }

    void render(engine::World& world) override {
        if (auto* rs = world.get<engine::RenderSystem>()) rs->renderer().drawFrame(world);
        present();
    }

    // A swap need not flush or wait: with no display (EGL off screen) it does nothing, and
    // software GL would queue frame after frame of drawing in memory while the game runs
    // ahead. So a frame is flushed at its swap and the one before it waited for: one frame
    // in flight, as a display's refresh would allow. The first frame is waited for, so the
    // game goes on only once it is really on the screen.
    void present() {
        SDL_GL_SwapWindow(window_);
        if (!presented_) {
            glFinish();
            presented_ = true;
            return;
        }
        // Frame 1 ends in glFinish(), frame 2 leaves the first fence, and frame 3 waits for frame
        // 2's.
        GLsync previous = inFlight_;
        inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Pushes the fence out to the GPU. The next frame's wait passes no flush flag, so a fence
        // still in the queue might not be reached.
        glFlush();
        if (previous) {
            // Waits at most 1,000,000,000 ns, one second, so a stuck driver slows the game but
            // doesn't hang it here.
            glClientWaitSync(previous, 0, GLuint64{1000000000});
            glDeleteSync(previous);
        }
    }

    // Returns the seconds since the last frame, after waiting out the rest of the frame's share of
    // time. The cap is read anew each time, so a change in the settings acts on the next frame;
    // the option is used only when there is no Application.
    double waitForNextFrame() override {
        double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        int cap = options_.fpsCap;
        if (auto* app = world_ ? world_->get<engine::Application>() : nullptr)
            cap = app->frameRateCap();
        if (cap <= 0) {
            // No cap: as fast as the display (vertical sync) or the machine allows.
            Uint64 now = SDL_GetPerformanceCounter();
            double elapsed = static_cast<double>(now - last_) / freq;
            last_ = now;
            return elapsed;
        }
        double target = 1.0 / cap;
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last_) / freq;
        if (elapsed < target) {
            double wait = target - elapsed;
            // SDL_Delay may sleep too long, so a millisecond is kept back and spent in the exact
            // loop below. At a cap of 60 with 10 ms used, 6.67 ms remain: it sleeps 5 and spins
            // for the rest. Waits of 2 ms or less only spin.
            if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
            while (static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq < target) {
            }
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last_) / freq;
        }
        // Counts from the real end of the wait, so a late frame isn't made up for by shorter ones.
        last_ = now;
        return elapsed;
    }

    bool screenshot(const std::string& file, std::string& error) override {
        if (!world_ || !renderer_) {
            error = "the window is not ready";
            return false;
        }
        // Draw the current state now and write exactly what goes on the screen.
        renderer_->drawFrame(*world_);
        // Comes before present(), because the back buffer's contents are undefined after a swap.
        bool ok = renderer_->screenshot(file, error);
        present();
        return ok;
    }

    // Called by the link's destructor while the world is torn down. With these pointers cleared,
    // polling does nothing, screenshot() reports an error and the destructor no longer reaches
    // into the world.
    void worldGone() {
        world_ = nullptr;
        renderer_ = nullptr;
        link_ = nullptr;
    }

  private:
    // Needs a world. On a high-density display the drawable is larger than the window: 2560 pixels
    // over 1280 points gives 2. A window of width 0 gives 1 instead of a division by zero.
    void updateScreenSize() {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        SDL_GetWindowSize(window_, &ww, &wh);
        pixelsPerPoint_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1;
        if (auto* in = world_->get<engine::Input>())
            in->setScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }

    // SDL gives the mouse in window points while the game works in drawable pixels: at a ratio of
    // 2, (100, 50) becomes (200, 100).
    engine::Vec2 mousePixels(int x, int y) const {
        return {static_cast<float>(x) * pixelsPerPoint_, static_cast<float>(y) * pixelsPerPoint_};
    }

    // Works in two steps: quitting, focus and size are dealt with even when there is no Input,
    // then the gamepads get first claim on the event, and what they leave goes to keys, mouse and
    // touch. False only means quit.
    bool handle(const SDL_Event& e, engine::Input* in) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    unfocused_ = true;
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    unfocused_ = false;
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    updateScreenSize();
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    return false;
                break;
            default:
                break;
        }
        if (!in) return true;
        if (gamepads_.handle(e, in->pads())) return true;
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                engine::Key k;
                // Repeats from a held key are dropped, so the Input hears of a press once.
                if (!e.key.repeat && mapKey(e.key.keysym.scancode, k))
                    in->setKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_TEXTINPUT:
                in->addText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                // SDL marks mouse events that it made from a finger with this id. The finger cases
                // below already report them, so taking them here would count one touch twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                in->setMousePosition(mousePixels(e.motion.x, e.motion.y));
                in->addMouseMotion({static_cast<float>(e.motion.xrel) * pixelsPerPoint_,
                                    static_cast<float>(e.motion.yrel) * pixelsPerPoint_});
                // The pointer's position is followed all the time, but it moves a touch only while
                // the left button is down.
                if (mouseDown_) in->touchMove(kMouseTouch, mousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = true;
                in->touchDown(kMouseTouch, mousePixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                mouseDown_ = false;
                in->touchUp(kMouseTouch, mousePixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL:
                if (auto* es = world_->get<engine::EventSystem>())
                    es->scroll(in->mousePosition(), static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                engine::Vec2 s = in->screenSize();
                // SDL gives finger positions as fractions of the window: (0.5, 0.25) on 1920 x
                // 1080 is (960, 270).
                engine::Vec2 p{e.tfinger.x * s.x, e.tfinger.y * s.y};
                // The mask and the added 1 keep the id between 1 and 65536, so a finger can't be
                // taken for the mouse, which is 0.
                int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                if (e.type == SDL_FINGERDOWN)
                    in->touchDown(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    in->touchMove(id, p);
                else
                    in->touchUp(id, p);
                break;
            }
            default:
                break;
        }
        return true;
    }

    SDL_Window* window_;
    SDL_GLContext gl_;
    PlatformOptions options_;
    engine::World* world_ = nullptr;
    // Lives in the world; null before attach() and after worldGone().
    WorldLink* link_ = nullptr;
    GlRenderer* renderer_ = nullptr;
    // In performance counter ticks, not seconds; divide by the counter's frequency.
    Uint64 last_ = 0;
    float pixelsPerPoint_ = 1;
    bool unfocused_ = false;
    bool mouseDown_ = false;
    // What SDL was last told, not what the game wants now.
    bool textInput_ = false;
    bool fullScreen_ = false;
    bool presented_ = false;
    GLsync inFlight_ = nullptr;  // the last frame swapped
    GamepadEvents gamepads_;
};

WorldLink::~WorldLink() {
    if (platform) platform->worldGone();
}

}  // namespace

// A failure undoes the steps already taken, newest first, fills error and returns null. On success
// the platform owns the window and the context.
std::unique_ptr<Platform> createWindowPlatform(const PlatformOptions& options, std::string& error) {
    // Touches are delivered as touches; the mouse is fed separately.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // With both hints off, SDL makes neither mouse events from fingers nor fingers from the mouse,
    // so one press doesn't arrive under two ids.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no window system: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these when it makes the window and the context, so they have to be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error = std::string("can't open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The swap interval applies to the current context, so this comes first.
    SDL_GL_MakeCurrent(w, ctx);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Also agrees with textInput_, which starts false; pollEvents() acts only on a change and
    // would not correct a difference.
    SDL_StopTextInput();  // on until an input field asks for the keyboard
    return std::make_unique<WindowPlatform>(w, ctx, options);
}

}  // namespace platform
