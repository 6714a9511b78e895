/*
 * Draws one camera's 3D view into a framebuffer. The list of what to draw is collected from the
 * scene or handed in ready made; either way it is packed, its instances are sent, programs are
 * chosen and the shadow map is made before the view itself. The view then goes in a fixed order:
 * depth alone on large views, plain, opaque skinned, textured, blob shadows, see-through. The
 * steps share the current list and program set and pass GL depth state on to each other, so they
 * can't be reordered freely. Programs are built on demand and tried once.
 */
#include "platform/sdl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"

namespace platform {

ScenePass::ScenePass() {
    // Every program is built when first needed: the menus draw no 3D world, so the first
    // frame compiles none of them.
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    // The blob quad is two triangles with corners from -1 to 1. Attribute 1 holds four floats per
    // blob and steps once per instance, so the six corners repeat for each blob.
    glGenVertexArrays(1, &blobVao_);
    glGenBuffers(1, &blobQuad_);
    glGenBuffers(1, &blobInstances_);
    glBindVertexArray(blobVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blobQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    floatAttribute(0, 2, 8, 0);
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
    floatAttribute(1, 4, 16, 0);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    for (const LitSet& s : lit_)
        for (GLuint p : {s.plain.id, s.textured.id, s.skinned.id})
            if (p) glDeleteProgram(p);
    for (GLuint p : {depth_.id, depthSkinned_.id, blob_.id})
        if (p) glDeleteProgram(p);
    if (blobVao_) glDeleteVertexArrays(1, &blobVao_);
    if (blobQuad_) glDeleteBuffers(1, &blobQuad_);
    if (blobInstances_) glDeleteBuffers(1, &blobInstances_);
}

// A true result can still come with a message: a failed optional program leaves its error here
// without clearing ready_.
bool ScenePass::ok(std::string& error) const {
    error = error_;
    return ready_;
}

// The plain unshadowed program is the one the pass can't do without. If it fails here ready_ goes
// false, and later calls draw no scene.
bool ScenePass::ensureLit() {
    LitSet& s = lit_[0];
    if (!s.triedPlain) {
        s.triedPlain = true;
        ready_ = s.plain.build(false, false, false, error_);
    }
    return ready_;
}

namespace {
// Builds what is wanted once; a failure is kept as the pass's error, and that feature stays
// off while the rest draws.
template <class Build>
void need(bool wanted, bool& tried, std::string& lastError, Build build) {
    if (!wanted || tried) return;
    // Marked before building, so a failing program isn't compiled again every frame.
    tried = true;
    std::string error;
    if (!build(error)) lastError = error;
}
}  // namespace

void ScenePass::ensurePrograms(bool depth, bool blobs) {
    // The two depth programs share one flag, and the second isn't tried if the first fails.
    // Callers therefore check both ids before using either.
    need(depth, triedDepth_, error_,
         [&](std::string& e) { return depth_.build(false, e) && depthSkinned_.build(true, e); });
    need(blobs, triedBlob_, error_, [&](std::string& e) { return blob_.build(e); });
}

// Set 1 samples the shadow map, set 0 doesn't. Plain is always asked for, since drawBatches falls
// back on it; the others join the same set when a view first needs them. An id may still be 0
// after a failed build.
ScenePass::LitSet& ScenePass::litSet(bool mapped, bool textured, bool skinned) {
    LitSet& s = lit_[mapped ? 1 : 0];
    need(true, s.triedPlain, error_,
         [&](std::string& e) { return s.plain.build(false, false, mapped, e); });
    need(textured, s.triedTextured, error_,
         [&](std::string& e) { return s.textured.build(false, true, mapped, e); });
    need(skinned, s.triedSkinned, error_,
         [&](std::string& e) { return s.skinned.build(true, false, mapped, e); });
    return s;
}

void ScenePass::setLighting(engine::RenderSystem& rs, const engine::Camera& cam,
                            const LitProgram& p, const engine::Mat4& vp,
                            const engine::Mat4* shadow) {
    // Uniforms belong to the program in use, so this runs in full for each program of the set.
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, vp.m);
    engine::Light* sun = rs.sun();
    // Without a sun a fixed slanting light stands in. drawCollected repeats the same direction for
    // the shadow map; change both together or the shadows stop matching the shading.
    engine::Vec3 dir = sun ? sun->direction() : engine::normalize(engine::Vec3{0.3f, -1, 0.4f});
    engine::Color lc = sun ? sun->color : engine::Color::white();
    float li = sun ? sun->intensity : 0.9f;
    engine::Environment env = rs.environment();
    engine::Vec3 camPos = cam.transform().position();
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.sun, toLinear(lc.r) * li, toLinear(lc.g) * li, toLinear(lc.b) * li);
    engine::Vec3 sky{toLinear(env.ambient.r), toLinear(env.ambient.g), toLinear(env.ambient.b)};
    glUniform3f(p.sky, sky.x, sky.y, sky.z);
    // Light bounced off the ground is dimmer and warmer than the sky's.
    glUniform3f(p.ground, sky.x * 0.55f, sky.y * 0.5f, sky.z * 0.42f);
    glUniform3f(p.camPos, camPos.x, camPos.y, camPos.z);
    // The fog colour goes in as authored, like the background colour in drawCollected, while the
    // light colours are made linear. For the density below, a start of 10 and an end of 40 give
    // 0.1, leaving e^-3, about 5%, of the object's own colour at 40. The 0.01 floor avoids
    // dividing by zero when the two distances meet.
    glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    // Exponential: nineteen parts in twenty of the fog colour by the authored end distance.
    float density = 3.0f / std::max(env.fogEnd - env.fogStart, 0.01f);
    // A plan seen from straight above (the minimap) is not fogged by its height.
    glUniform3f(p.fog, env.fogStart, density, env.fog && !cam.orthographic ? 1.0f : 0.0f);
    glUniform1f(p.exposure, env.exposure);
    // Units 0 and 1 must match where drawCollected and drawBatches bind the textures.
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadowMap, 1);
    glUniform1f(p.shadowOn, shadow ? 1.0f : 0.0f);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, (shadow ? *shadow : engine::Mat4()).m);
}

// Walks the whole list and draws the batches of one phase. See-through wins over textured, so a
// transparent batch with a texture waits for the last phase. The program is forgotten between
// calls, as drawSkinned switches it in between.
void ScenePass::drawBatches(Phase phase, GlTextures& textures, engine::RenderSystem& rs) {
    const LitProgram* current = nullptr;
    for (const Batch& b : list_.batches) {
        if (b.instances.empty()) continue;
        Phase of = b.transparent ? Phase::SeeThrough : (b.texture ? Phase::Textured : Phase::Plain);
        if (of != phase) continue;
        // If the textured program couldn't be built, the batch is drawn plain, without its
        // picture.
        const LitProgram* p = b.texture && set_->textured.id ? &set_->textured : &set_->plain;
        if (p != current) {
            current = p;
            glUseProgram(p->id);
        }
        if (p == &set_->textured) {
            glBindTexture(GL_TEXTURE_2D, textures.texture(b.texture));
            glUniform2f(p->tiling, b.tiling.x, b.tiling.y);
        }
        glUniform1f(p->unlit, b.unlit ? 1.0f : 0.0f);
        geometry_.draw(*b.range, b.first, b.instances.size());
        // Whole triangles times copies: 36 indices drawn 10 times count as 120.
        rs.stats().triangles += static_cast<int64_t>(b.range->indexCount / 3) *
                                static_cast<int64_t>(b.instances.size());
        ++rs.stats().drawCalls;
    }
}

// Each figure has its own joint matrices in uniforms, so they are drawn one at a time, each with
// the single instance at its own offset. The early return saves a program switch when none belong
// to this half.
void ScenePass::drawSkinned(bool transparent, engine::RenderSystem& rs) {
    bool any = std::any_of(list_.skinned.begin(), list_.skinned.end(),
                           [&](const SkinnedDraw& s) { return s.transparent == transparent; });
    const LitProgram& p = set_->skinned;
    if (!any || !p.id) return;
    glUseProgram(p.id);
    glUniform1f(p.unlit, 0);
    for (const SkinnedDraw& s : list_.skinned) {
        if (s.transparent != transparent) continue;
        sendJoints(p.joints, s);
        geometry_.draw(*s.range, s.first, 1);
        rs.stats().triangles += s.range->indexCount / 3;
        ++rs.stats().drawCalls;
    }
}

// Lays down the depth of everything opaque with colour writes off. See-through things are left
// out, or they would hide what should show through them. It leaves depth testing at less-or-equal
// with writes off, which drawCollected undoes after the opaque phases.
void ScenePass::drawDepth(const engine::Mat4& vp, engine::RenderSystem& rs) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, vp.m);
    for (const Batch& b : list_.batches) {
        if (b.transparent || b.instances.empty()) continue;
        geometry_.draw(*b.range, b.first, b.instances.size());
        ++rs.stats().drawCalls;
    }
    bool skinned = false;
    for (const SkinnedDraw& d : list_.skinned) {
        if (d.transparent) continue;
        // The skinned program is switched to at the first opaque figure, so a view without one
        // never pays for it.
        if (!skinned) {
            skinned = true;
            glUseProgram(depthSkinned_.id);
            glUniformMatrix4fv(depthSkinned_.viewProj, 1, GL_FALSE, vp.m);
        }
        sendJoints(depthSkinned_.joints, d);
        geometry_.draw(*d.range, d.first, 1);
        ++rs.stats().drawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour pass then shades each visible pixel once: only what lies at that depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
}

void ScenePass::drawBlobs(const engine::Mat4& vp) {
    if (list_.blobs.empty() || !blob_.id) return;
    std::vector<float> data;
    // Four floats per blob, as attribute 1 expects. The small lift, with the polygon offset below,
    // keeps the blob from flickering against the ground it lies on.
    data.reserve(list_.blobs.size() * 4);
    for (const Blob& b : list_.blobs)
        data.insert(data.end(), {b.ground.x, b.ground.y + 0.02f, b.ground.z, b.radius});
    glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
    streamBuffer(GL_ARRAY_BUFFER, data.data(), data.size() * sizeof(float), blobCapacity_, 4096);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blobs are tested against the scene's depth but don't write their own, so overlapping ones
    // don't cut each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    glDisable(GL_CULL_FACE);
    glUseProgram(blob_.id);
    glUniformMatrix4fv(blob_.viewProj, 1, GL_FALSE, vp.m);
    glBindVertexArray(blobVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list_.blobs.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Culling goes back on for the see-through phase, which doesn't set it itself.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

namespace {
// Copies raw bytes, so pointers compare by address. A type with padding could make equal values
// look different.
template <class T>
void append(std::string& to, const T& value) {
    to.append(reinterpret_cast<const char*>(&value), sizeof(value));
}
}  // namespace

// Gathers the inputs of the picture as bytes, so that equal strings mean nothing needs redrawing.
// Anything new that changes the image has to be added here, or a kept texture goes stale. The
// instances must already be packed.
std::string ScenePass::signature(engine::RenderSystem& rs, const engine::Camera& cam, int width,
                                 int height, Shadows shadows) const {
    std::string s;
    s.reserve(instances_.size() * sizeof(GpuInstance) + 512);
    append(s, width);
    append(s, height);
    append(s, cam.projectionMatrix() * cam.viewMatrix());
    append(s, cam.transform().position());
    append(s, cam.backgroundColor);
    engine::Environment env = rs.environment();
    for (const engine::Color& c : {env.ambient, env.fogColor})
        append(s, c);
    for (float f : {env.fogStart, env.fogEnd, env.exposure, env.fog ? 1.0f : 0.0f})
        append(s, f);
    if (engine::Light* sun = rs.sun()) {
        append(s, sun->direction());
        append(s, sun->color);
        append(s, sun->intensity);
    }
    for (const Batch& b : list_.batches) {
        append(s, b.range);
        append(s, b.texture);
        // The version catches new pixels behind an unchanged texture pointer.
        append(s, b.texture ? b.texture->version() : 0u);
        append(s, b.tiling);
        append(s, b.unlit);
        // The counts show where one batch ends, so the same instances split differently don't
        // compare equal.
        append(s, b.instances.size());
    }
    for (const SkinnedDraw& d : list_.skinned)
        for (const engine::Mat4& j : d.joints)
            append(s, j);
    // Blobs count only when this view draws them; otherwise a moved blob would cause a needless
    // redraw.
    if (shadows == Shadows::Blobs)
        for (const Blob& b : list_.blobs)
            append(s, b);
    s.append(reinterpret_cast<const char*>(instances_.data()),
             instances_.size() * sizeof(GpuInstance));
    return s;
}

// Returns false only when the framebuffer already holds this exact picture and was left alone. A
// plain clear counts as drawn.
bool ScenePass::draw(engine::RenderSystem& rs, const engine::Camera& cam, GlTextures& textures,
                     int width, int height, Shadows shadows, GLuint framebuffer, float minPixels,
                     bool keepIfUnchanged) {
    if (ready_) list_.collect(rs, cam, geometry_, height, minPixels);
    if (!ready_ || (!list_.batches.empty() && !ensureLit())) {
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
    return drawCollected(rs, cam, textures, width, height, shadows, framebuffer, keepIfUnchanged);
}

// Takes the list over instead of collecting one, and draws it without the unchanged check. If the
// pass isn't ready it returns without clearing.
void ScenePass::drawList(engine::RenderSystem& rs, const engine::Camera& cam, GlTextures& textures,
                         DrawList list, int width, int height, Shadows shadows,
                         GLuint framebuffer) {
    if (!ready_ || (!list.batches.empty() && !ensureLit())) return;
    list_ = std::move(list);
    drawCollected(rs, cam, textures, width, height, shadows, framebuffer, false);
}

bool ScenePass::drawCollected(engine::RenderSystem& rs, const engine::Camera& cam,
                              GlTextures& textures, int width, int height, Shadows shadows,
                              GLuint framebuffer, bool keepIfUnchanged) {
    list_.pack(instances_);
    if (keepIfUnchanged) {
        // A map seen from above mostly shows what stands still: its texture often needs
        // no redrawing at all.
        std::string now = signature(rs, cam, width, height, shadows);
        // Kept per framebuffer, so several targets don't overwrite each other's record. A new
        // entry is empty and can't match, so the first draw always happens.
        std::string& last = lastDrawn_[framebuffer];
        if (now == last) return false;
        last = std::move(now);
    }
    geometry_.sendInstances(instances_);

    engine::Mat4 shadowMatrix;
    bool mapped =
        shadows == Shadows::Map && (!list_.casterBatches.empty() || !list_.skinned.empty());
    bool textured = std::any_of(list_.batches.begin(), list_.batches.end(),
                                [](const Batch& b) { return b.texture != nullptr; });
    // Worth it on a large view, where pixels cost more than drawing the geometry twice.
    constexpr int kPrepassFromPixels = 400000;
    // An 800x600 view has 480000 pixels and gets the depth pass; 640x480, with 307200, doesn't.
    bool prepass = width * height >= kPrepassFromPixels;
    // The shadow map is drawn with the depth programs too, so either use asks for them. If one is
    // missing, both features are dropped below.
    ensurePrograms(mapped || prepass, shadows == Shadows::Blobs && !list_.blobs.empty());
    prepass = prepass && depth_.id && depthSkinned_.id;
    mapped = mapped && depth_.id && depthSkinned_.id;
    bool skinned = !list_.skinned.empty();
    // Without a shadowed lit program the view is drawn unshadowed.
    mapped = mapped && litSet(true, textured, skinned).plain.id;
    // Chosen only after mapped is final, since a missing shadowed program turns shadows off just
    // above.
    set_ = &litSet(mapped, textured, skinned);
    if (mapped) {
        engine::Light* sun = rs.sun();
        engine::Vec3 dir = sun ? sun->direction() : engine::normalize(engine::Vec3{0.3f, -1, 0.4f});
        // Done before the target is bound and the state set, so what the shadow pass leaves behind
        // doesn't reach the view.
        shadowMatrix = shadowMap_.draw(list_, geometry_, cam, dir, depth_, depthSkinned_);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    engine::Color bg = cam.backgroundColor;
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepth(1);
    // glClear obeys the depth mask: with writes off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    engine::Mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mapped ? shadowMap_.texture() : 0);
    // Back to unit 0, because drawBatches binds its textures on whichever unit is active.
    glActiveTexture(GL_TEXTURE0);
    // A sampler object left on this unit would override the filters set on the textures
    // themselves.
    glBindSampler(0, 0);
    for (const LitProgram* p : {&set_->skinned, &set_->plain, &set_->textured})
        if (p->id) setLighting(rs, cam, *p, vp, mapped ? &shadowMatrix : nullptr);

    if (prepass) drawDepth(vp, rs);
    // Cheap pixels first: the textured batches are the floors, walls and roads, wide and
    // mostly behind the rest, and a textured pixel costs a software rasteriser several plain
    // ones, so what the props and people hide of them is never shaded.
    drawBatches(Phase::Plain, textures, rs);
    drawSkinned(false, rs);
    drawBatches(Phase::Textured, textures, rs);
    // Ends the state drawDepth left; without a depth pass these two change nothing.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // After the opaque phases, since blobs blend over the finished ground and need its depth to be
    // hidden properly.
    if (shadows == Shadows::Blobs) drawBlobs(vp);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are hidden by opaque ones but not by each other, so those behind still
    // blend in.
    glDepthMask(GL_FALSE);
    drawBatches(Phase::SeeThrough, textures, rs);
    drawSkinned(true, rs);
    glBindVertexArray(0);
    // Leaves depth writes on and blending off for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Lets go of the shadow texture, so it isn't still bound for sampling when it is next drawn
    // into.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    rs.stats().objects += list_.objects;
    return true;
}

}  // namespace platform
