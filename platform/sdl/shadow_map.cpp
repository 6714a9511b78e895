/*
 * Draws the casters' depth as seen from the sun into a depth texture, and returns the matrix that
 * takes a world point to its place in that texture. The texture and framebuffer are made on the
 * first draw and kept. Each draw fits a square around the camera's surroundings, renders static
 * batches and then skinned figures, and leaves its own framebuffer and viewport set, so the caller
 * must restore both.
 */
#include "platform/sdl/shadow_map.h"

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace platform {

// The names are still 0 if nothing was ever drawn, and then no GL call is made.
ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
}

// Sends the top three rows of each joint matrix, the fourth being implied. Joint 2 starts at float
// 24, which is vec4 number 6, matching the shader's index of j * 3. The program owning the
// location must be in use.
void sendJoints(GLint location, const SkinnedDraw& s) {
    float rows[engine::Model::kMaxJoints * 12];
    // Joints past the limit are dropped, as the buffer has a fixed size.
    size_t n = std::min(s.joints.size(), static_cast<size_t>(engine::Model::kMaxJoints));
    for (size_t j = 0; j < n; ++j)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                rows[j * 12 + static_cast<size_t>(r * 4 + c)] = s.joints[j].at(r, c);
    glUniform4fv(location, static_cast<GLsizei>(n * 3), rows);
}

// The direction is the way the light travels. Batches name their instances by first index, so the
// instance data must be in place before this call.
engine::Mat4 ShadowMap::draw(const DrawList& list, GpuGeometry& geometry, const engine::Camera& cam,
                             engine::Vec3 dir, const DepthProgram& plain,
                             const DepthProgram& skinned) {
    if (!fbo_) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Compared in the sampler: a linear filter then softens the edge for free.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        // There is no colour attachment, so drawing and reading colour are turned off to keep the
        // framebuffer complete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // The square the map covers: centred a little ahead of the camera on the ground, moved
    // in whole texels so edges don't crawl as the camera moves.
    constexpr float kHalf = 22, kBack = 60;
    engine::Vec3 camPos = cam.transform().position();
    engine::Vec3 ahead = cam.transform().forward();
    ahead.y = 0;
    // 11 units ahead, so more of the 44-unit square lies before the camera than behind it.
    engine::Vec3 focus = camPos + engine::normalize(ahead) * (kHalf * 0.5f);
    // Near a vertical light, up would be almost parallel to the view direction and give no stable
    // rotation.
    engine::Quat rot = engine::Quat::lookRotation(
        dir, std::fabs(dir.y) > 0.99f ? engine::Vec3::forward() : engine::Vec3::up());
    engine::Vec3 right = rot * engine::Vec3::right(), up = rot * engine::Vec3::up();
    float texel = 2 * kHalf / kSize;
    // With a texel of 0.5, a focus at 3.7 moves to 3.5.
    float sx = std::floor(engine::dot(focus, right) / texel) * texel;
    float sy = std::floor(engine::dot(focus, up) / texel) * texel;
    focus = focus + right * (sx - engine::dot(focus, right)) + up * (sy - engine::dot(focus, up));
    engine::Mat4 vp = engine::Mat4::orthographic(kHalf, 1, 1, kBack * 2) *
                      engine::Mat4::view(focus - dir * kBack, rot);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, kSize, kSize);
    glClearDepth(1);
    // Clearing obeys the depth mask, so it must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    // Pushes the stored depth away from the light, more on steep slopes, against self-shadowing.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2, 4);
    glUseProgram(plain.id);
    glUniformMatrix4fv(plain.viewProj, 1, GL_FALSE, vp.m);
    for (const Batch& b : list.casterBatches) {
        geometry.draw(*b.range, b.first, b.instances.size());
    }
    if (!list.skinned.empty()) {
        glUseProgram(skinned.id);
        glUniformMatrix4fv(skinned.viewProj, 1, GL_FALSE, vp.m);
        // The joints are uniforms, so each figure needs its own draw.
        for (const SkinnedDraw& s : list.skinned) {
            sendJoints(skinned.joints, s);
            geometry.draw(*s.range, s.first, 1);
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    // Clip space -> the map's texture space.
    engine::Mat4 bias;
    // Maps -1..1 to 0..1 on each axis, depth included: -1 gives 0 and 0 gives 0.5.
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    return bias * vp;
}

}  // namespace platform
