#pragma once
// The window's renderer: cameras with target textures first (the minimap), then the screen
// camera's view at the quality level's resolution and anti-aliasing, scaled up to the
// window, then the intro title card when a video plays on the main camera, then the UI.
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/render/render_system.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/scene_pass.h"
#include "platform/sdl/shader_warmup.h"
#include "platform/sdl/ui_pass.h"

struct SDL_Window;

namespace platform {

class GlRenderer final : public engine::Renderer {
  public:
    GlRenderer(SDL_Window* window, std::unique_ptr<Font> font);
    ~GlRenderer() override;
    bool ok(std::string& error) const;

    void drawFrame(engine::World& world) override;
    bool screenshot(const std::string& file, std::string& error) override;

  private:
    void ensureOffscreen(int width, int height, int samples);
    // Lets go of the scaled view's buffers while the view is drawn at the window's size.
    void releaseOffscreen();
    void drawTitleCard(engine::World& world, int width, int height);

    SDL_Window* window_;
    GlTextures textures_;
    ScenePass scene_;
    UiPass ui_;
    ShaderWarmup warmup_;
    int64_t frames_ = 0;
    bool sceneErrorLogged_ = false;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveTex_ = 0;
    int offW_ = 0, offH_ = 0, offSamples_ = -1;
    int maxSamples_ = 0;
    int width_ = 0, height_ = 0;
    // When each texture camera's view may be redrawn next.
    std::map<const engine::Texture*, std::chrono::steady_clock::time_point> nextTargetDraw_;
};

}  // namespace platform
