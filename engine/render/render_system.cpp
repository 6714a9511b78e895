#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace engine {

QualitySettings qualitySettings(int level) {
    switch (level) {
        case 1:
            // Half size each way: every view pixel covers exactly 2x2 on the screen, so the
            // scale-up is a plain copy with no filtering (a software GL spends ~1 ms less).
            return {0.5f, 0.5f, 0, ShadowQuality::Blobs};
        case 2:
            return {0.8f, 0.75f, 0, ShadowQuality::Map};
        default:
            return {1.0f, 1.0f, 4, ShadowQuality::Map};
    }
}

RenderSystem::RenderSystem(World& world)
    : world_(world), renderer_(std::make_unique<NullRenderer>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setRenderer(std::unique_ptr<Renderer> r) {
    // Null puts the NullRenderer back, so renderer() can be dereferenced without a test.
    renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>();
}

// Swap-and-pop removal with the position kept in the renderer, so switching thousands of
// renderers on and off (scene loads) stays linear.
void RenderSystem::add(MeshRenderer& r) {
    if (r.listIndex_ >= 0) return;
    r.listIndex_ = static_cast<int>(meshes_.size());
    meshes_.push_back(&r);
}
void RenderSystem::remove(MeshRenderer& r) {
    if (r.listIndex_ < 0) return;
    size_t i = static_cast<size_t>(r.listIndex_);
    // Removing B from [A, B, C] moves C into slot 1 and sets its index to 1. The last entry needs
    // no move.
    if (i + 1 < meshes_.size()) {
        meshes_[i] = meshes_.back();
        meshes_[i]->listIndex_ = r.listIndex_;
    }
    meshes_.pop_back();
    r.listIndex_ = -1;
}
void RenderSystem::add(Camera& c) {
    // Cameras keep the order they were switched on in: Camera::main and ties depend on it.
    if (c.listIndex_ >= 0) return;
    // Increased at each switching on, so a camera switched off and on again counts as the newest.
    c.enabledSerial_ = ++serial_;
    c.listIndex_ = 0;
    cameras_.push_back(&c);
}
void RenderSystem::remove(Camera& c) {
    if (c.listIndex_ < 0) return;
    std::erase(cameras_, &c);
    c.listIndex_ = -1;
}

Camera* RenderSystem::screenCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->targetTexture) continue;
        // The greatest depth wins, and a tie goes to the camera switched on last: depths 0, 1, 1
        // with serials 3, 1, 2 pick the third.
        if (!best || c->depth > best->depth ||
            (c->depth == best->depth && c->enabledSerial_ > best->enabledSerial_))
            best = c;
    }
    return best;
}

void RenderSystem::add(Light& l) {
    if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderSystem::remove(Light& l) {
    std::erase(lights_, &l);
}
void RenderSystem::add(RenderSettings& s) {
    if (std::find(settings_.begin(), settings_.end(), &s) == settings_.end())
        settings_.push_back(&s);
}
void RenderSystem::remove(RenderSettings& s) {
    std::erase(settings_, &s);
}

Light* RenderSystem::sun() const {
    // The light that has been on longest; when it is switched off, the next in order takes over.
    return lights_.empty() ? nullptr : lights_.front();
}

Environment RenderSystem::environment() const {
    static const RenderSettings defaults;
    // The settings switched on first win and later ones are ignored until those go. Both fog
    // distances are scaled alike, so at level 1 a fog from 100 to 300 runs from 50 to 150.
    const RenderSettings* s = settings_.empty() ? &defaults : settings_.front();
    float scale = quality().fogScale;
    return {s->ambientLight,           s->fog,     s->fogColor, s->fogStartDistance * scale,
            s->fogEndDistance * scale, s->exposure};
}

Vec2 RenderSystem::screenSize() const {
    if (auto* in = world_.get<Input>()) return in->screenSize();
    return {1280, 720};
}

int RenderSystem::qualityLevel() const {
    if (auto* app = world_.get<Application>()) return app->qualityLevel();
    return 3;
}

AssetRef<Texture> RenderSystem::renderTarget(const std::string& key, int width, int height) {
    // Never replaced once made: images may still show it.
    std::string full = key + "@" + std::to_string(width) + "x" + std::to_string(height);
    // The size is part of the key, so "map" at 256x256 and at 512x512 are two textures, while
    // asking again for the same size returns the first one.
    auto& slot = targets_[full];
    if (!slot) {
        slot = Texture::renderTarget(width, height);
        slot->setName(full);
    }
    return AssetRef<Texture>(slot.get(), full);
}

static void installModelLoader(World& world) {
    // The loader keeps this pointer, so the log must live as long as the loader can be called.
    Log* log = &world.log();
    world.assets().setLoader<Model>([log](const std::string& full, std::string&) {
        std::string error;
        std::unique_ptr<Model> m;
        if (auto bytes = readFile(full))
            m = readGlb(*bytes, error);
        else
            error = "can't read the file";
        if (!m) {
            // Kept as an empty model, so the file is read and reported once and its
            // renderers draw their primitive instead.
            log->error("Model not loaded: " + full + " (" + error + ")");
            m = std::make_unique<Model>();
        }
        return m;
    });
}

void installRender(World& world) {
    // A second call keeps the existing subsystem, with its renderer and registered components, and
    // only sets the loaders again.
    if (!world.get<RenderSystem>()) world.install<RenderSystem>(world);
    installTextureLoaders(world);
    installModelLoader(world);
}

}  // namespace engine
