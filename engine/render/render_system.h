#pragma once
// The render subsystem: what is there to draw (the switched-on cameras, mesh renderers and
// lights register here), the graphics quality level, render targets, and the backend that
// draws. Headless runs keep the NullRenderer, which draws nothing and costs nothing; the
// window platform puts its OpenGL renderer in.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;
class MeshRenderer;
class Light;
class RenderSettings;

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws the world's current state (not yet shown).
    virtual void drawFrame(World& world) = 0;
    // Writes the last drawn frame as PNG. False (with `error`) when it can't.
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

class NullRenderer final : public Renderer {
  public:
    void drawFrame(World&) override {}
    bool screenshot(const std::string&, std::string& error) override {
        error = "nothing is drawn in a headless run";
        return false;
    }
};

// What a quality level changes: the 3D view's resolution, how far one sees through the
// fog, anti-aliasing (where the GPU is real hardware) and shadows. Level 1 is for slow
// devices, 3 the full picture.
enum class ShadowQuality { Blobs, Map };
struct QualitySettings {
    float resolutionScale = 1;
    float fogScale = 1;
    int msaaSamples = 4;
    ShadowQuality shadows = ShadowQuality::Map;
};
QualitySettings qualitySettings(int level);

// Ambient and fog as they apply this frame (the scene's RenderSettings, or defaults,
// with the quality's fog scale).
struct Environment {
    Color ambient;
    bool fog = true;
    Color fogColor;
    float fogStart = 0, fogEnd = 0;
    float exposure = 1;
};

// What the last frame drew (filled in by the backend; zero headless).
struct RenderStats {
    int drawCalls = 0;
    int objects = 0;  // mesh renderers drawn (after culling)
    int64_t triangles = 0;
    int textureViews = 0;  // cameras drawn into textures (one that did not change is kept)
};

class RenderSystem : public Subsystem {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    Renderer& renderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> r);

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The camera that draws the screen (see camera.h), or null.
    Camera* screenCamera() const;
    Light* sun() const;
    Environment environment() const;

    // Screen size in pixels (the window's drawable size; 1280x720 headless).
    Vec2 screenSize() const;
    int qualityLevel() const;
    QualitySettings quality() const { return qualitySettings(qualityLevel()); }

    RenderStats& stats() { return stats_; }

    // A texture a camera draws into, kept for the whole run under `key`.
    AssetRef<Texture> renderTarget(const std::string& key, int width, int height);

    // Called by the components as they are switched on and off.
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(Light& l);
    void remove(Light& l);
    void add(RenderSettings& s);
    void remove(RenderSettings& s);

  private:
    World& world_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;             // in the order they were switched on
    std::vector<RenderSettings*> settings_;  // likewise
    uint64_t serial_ = 0;
    RenderStats stats_;
    std::map<std::string, std::unique_ptr<Texture>> targets_;
};

// Installs the render subsystem (with the NullRenderer) and the texture loaders.
void installRender(World& world);

}  // namespace engine
