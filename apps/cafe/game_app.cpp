#include "apps/cafe/game_app.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/freed_memory.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/http_client.h"
#include "engine/render/texture.h"
#include "engine/render/texture_prefetch.h"
#include "engine/setup.h"
#include "game/game_setup.h"
#include "game/state/launch_settings.h"

namespace cafe {

namespace {

// Tells the frame loop that a new scene is up, so what the old one held can be handed back:
// after its first frame (the old scene gone, its pictures sent to the GPU) and after the
// second, by when GL has finished the first and let go of what drawing it took.
// The first scene replaces nothing, so start-up pays nothing for it.
struct SceneChanges final : engine::Subsystem {
    int framesToTrim = 0;
    bool first = true;
    void onSceneActivated(engine::Scene&) override {
        if (!first) framesToTrim = 2;
        first = false;
    }
};

// The pictures the scenes name, as the asset store will name them.
std::vector<std::string> imagesOf(std::string root, std::initializer_list<const char*> scenes) {
    if (!root.empty() && root.back() != '/') root += '/';
    std::vector<std::string> out;
    for (const char* scene : scenes)
        if (auto text = engine::readFile(root + "scenes/" + scene + ".json"))
            for (const auto& name : engine::imagesNamedIn(*text))
                if (name.front() != '/') out.push_back(root + name);
    return out;
}

bool makeDirs(const std::string& path) {
    std::string partial;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
        if (i < path.size()) partial += path[i];
    }
    return true;
}

bool usableDataDir(const std::string& dir, std::string& why) {
    if (!makeDirs(dir)) {
        why = std::string("it can't be created (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "it is not a folder";
        return false;
    }
    // Only a real write shows the folder takes files (permissions, a read-only disk).
    std::string probe = dir + "/.write-test";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::string("nothing can be written in it (") + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

std::unique_ptr<GameApp> GameApp::create(const Options& options, const std::string& argv0,
                                         std::string& error) {
    // The window's software GL starts a thread per core; the picture decoder starts below.
    if (!options.headless) engine::keepHeapCompact();
    std::unique_ptr<GameApp> app(new GameApp());
    app->options_ = options;

    app->registry_ = std::make_unique<engine::Registry>();
    engine::registerEngineTypes(*app->registry_);
    game::registerGameTypes(*app->registry_);

    engine::WorldConfig cfg;
    cfg.assetsRoot = findAssetsDir(options.assetsDir, argv0);
    if (cfg.assetsRoot.empty()) {
        error =
            "can't find the game's assets (neither installed beside the program nor in a "
            "build tree); give --assets DIR or set CAFE_ASSETS";
        return nullptr;
    }
    // The first scenes' pictures decode on a spare thread while the window opens.
    auto ahead = std::make_shared<engine::TexturePrefetch>(
        imagesOf(cfg.assetsRoot, {game::kStartupScene, "MainMenu"}));
    app->ahead_ = ahead;

    if (options.headless) {
        app->platform_ = platform::createHeadlessPlatform();
    } else {
#ifdef CAFE_HAVE_WINDOW
        platform::PlatformOptions po;
        po.fpsCap = options.fps;
        po.width = options.width;
        po.height = options.height;
        // A scripted run steps its own frames: it waits neither for a window focus nor for
        // the display's refresh.
        po.pauseWhenUnfocused = options.script.empty();
        po.vsync = options.script.empty();
        app->platform_ = platform::createWindowPlatform(po, error);
        if (!app->platform_) return nullptr;
#else
        error = "this build has no window; run with --headless --script FILE";
        return nullptr;
#endif
    }

    cfg.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    // A game that can't save must not look as if it did: a data folder that can't be used
    // stops the start with a clear message (nothing is played that would then be lost).
    if (std::string why; !usableDataDir(cfg.dataDir, why)) {
        error = "the data folder " + cfg.dataDir + " can't be used: " + why +
                " (choose another with --data-dir)";
        return nullptr;
    }
    cfg.seed = options.seedGiven ? options.seed : static_cast<uint64_t>(::time(nullptr));
    app->world_ = std::make_unique<engine::World>(*app->registry_, cfg);
    engine::World& w = *app->world_;

    auto& launch = w.install<game::LaunchSettings>();
    launch.backend = options.backend;
    launch.timeUrl = options.timeUrl;
    launch.ads = options.ads;
    launch.headless = options.headless;
    // A scripted run gets every network answer in the frame after its request, so it
    // replays the same way however fast the network is. (installGame picks the back-end.)
    launch.lockstep = !options.script.empty();
    engine::HttpClientOptions http;
    http.lockstep = launch.lockstep;
    http.maxAnswerBytes = 1024;  // the only GET is the time endpoint's few bytes
    w.install<engine::Http>(engine::createHttpClient(http));
    w.install<engine::Input>().setScreenSize(
        {static_cast<float>(options.width), static_cast<float>(options.height)});
    w.install<engine::Application>(w);
    w.install<SceneChanges>();
    engine::installEngine(w);
    engine::installTextureLoaders(w, std::move(ahead));
    engine::installPhysicsAndNavigation(w);
    app->platform_->attach(w);
    game::installGame(w);

    if (!w.loadScene(game::kStartupScene)) {
        error = w.lastSceneError();
        return nullptr;
    }
    // Run the start-up scene's first frame without advancing time, so the game is in its
    // first real scene before anything else happens.
    w.step(0);
    return app;
}

GameApp::~GameApp() {
    world_.reset();
    platform_.reset();
}

bool GameApp::quitRequested() const {
    auto* a = world_->get<engine::Application>();
    return closed_ || (a && a->quitRequested());
}

bool GameApp::frame(double realSeconds) {
    if (!platform_->pollEvents()) closed_ = true;
    if (closed_) return false;
    world_->step(realSeconds);
    platform_->render(*world_);
    if (auto* changes = world_->get<SceneChanges>(); changes && changes->framesToTrim > 0) {
        --changes->framesToTrim;
        // Pictures loaded but not drawn yet wait as their files, not as decoded copies.
        engine::releaseFileTextures();
        engine::returnFreedMemory();
    }
    if (!nextImagesAsked_) {
        // The menu is up: the pictures of the way into play decode while it is looked at.
        nextImagesAsked_ = true;
        ahead_->add(imagesOf(world_->assets().root(), {"Loading", "GamePlay"}));
    }
    return !quitRequested();
}

int GameApp::runInteractive() {
    double dt = 1.0 / options_.fps;
    while (frame(dt)) {
        dt = platform_->waitForNextFrame();
        if (dt > 0.1) dt = 0.1;  // a stall (window dragged, debugger) is not a time jump
    }
    return 0;
}

}  // namespace cafe
