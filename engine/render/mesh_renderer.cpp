/*
 * Connects mesh renderers, lights and scene settings to the world's RenderSystem: each joins its
 * list when switched on and leaves it when switched off, and a world without that subsystem is
 * simply passed over. A model is fetched only when asked for, and kept with its path so that a
 * changed path is noticed.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/render_system.h"

namespace engine {

void MeshRenderer::onEnable() {
    if (auto* rs = world().get<RenderSystem>()) rs->add(*this);
}

void MeshRenderer::onDisable() {
    if (auto* rs = world().get<RenderSystem>()) rs->remove(*this);
}

const Model* MeshRenderer::loadedModel() {
    if (model.empty()) return nullptr;
    // Loads again only after the path has changed. The path is remembered whatever the load gives,
    // so a failed file isn't tried again on each call.
    if (model != loadedPath_) {
        loadedPath_ = model;
        loaded_ = world().assets().load<Model>(model);
    }
    const Model* m = loaded_.get();
    // A file that failed to load comes back as a model without parts, so callers test for null
    // alone.
    return m && !m->empty() ? m : nullptr;
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("model", &MeshRenderer::model)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("material", &MeshRenderer::material_);
}

Vec3 Light::direction() const {
    return transform().forward();
}

void Light::onEnable() {
    if (auto* rs = world().get<RenderSystem>()) rs->add(*this);
}
void Light::onDisable() {
    if (auto* rs = world().get<RenderSystem>()) rs->remove(*this);
}
void RenderSettings::onEnable() {
    if (auto* rs = world().get<RenderSystem>()) rs->add(*this);
}
void RenderSettings::onDisable() {
    if (auto* rs = world().get<RenderSystem>()) rs->remove(*this);
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("color", &Light::color).field("intensity", &Light::intensity);
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("exposure", &RenderSettings::exposure);
}

}  // namespace engine
