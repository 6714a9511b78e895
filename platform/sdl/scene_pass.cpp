#include "platform/sdl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace platform {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform vec2 uTiling;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vWorld = aPos;
    vNormal = aNormal;
    vUv = aUv * uTiling;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uUnlit;
out vec4 outColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = mix(base.rgb * (uAmbient + uLightColor * diffuse), base.rgb, uUnlit);
    float dist = length(vWorld - uCamPos);
    float f = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    outColor = vec4(mix(lit, uFogColor, f), base.a);
}
)";

struct BatchKey {
    const engine::Texture* texture;
    engine::Color color;
    engine::Vec2 tiling;
    bool unlit;
    bool operator==(const BatchKey& o) const {
        return texture == o.texture && color == o.color && tiling == o.tiling && unlit == o.unlit;
    }
};

struct BatchHash {
    size_t operator()(const BatchKey& k) const {
        size_t h = std::hash<const void*>()(k.texture);
        float f[7] = {k.color.r,
                      k.color.g,
                      k.color.b,
                      k.color.a,
                      k.tiling.x,
                      k.tiling.y,
                      k.unlit ? 1.0f : 0.0f};
        for (float x : f) {
            uint32_t bits;
            std::memcpy(&bits, &x, 4);
            h = h * 1000003u ^ bits;
        }
        return h;
    }
};

struct Item {
    const engine::MeshData* mesh;
    engine::Vec3 position, scale;
    engine::Quat rotation;
    float distance;
};

struct Batch {
    std::vector<Item> items;
    float nearest = 1e30f;
    size_t firstIndex = 0, indexCount = 0;
};

}  // namespace

ScenePass::ScenePass() {
    program_ = buildProgram(kVertex, kFragment, error_);
    if (!program_) return;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uTiling_ = glGetUniformLocation(program_, "uTiling");
    uLightDir_ = glGetUniformLocation(program_, "uLightDir");
    uLightColor_ = glGetUniformLocation(program_, "uLightColor");
    uAmbient_ = glGetUniformLocation(program_, "uAmbient");
    uCamPos_ = glGetUniformLocation(program_, "uCamPos");
    uFogColor_ = glGetUniformLocation(program_, "uFogColor");
    uFog_ = glGetUniformLocation(program_, "uFog");
    uUnlit_ = glGetUniformLocation(program_, "uUnlit");
    uTex_ = glGetUniformLocation(program_, "uTex");
    for (int i = 0; i < engine::kPrimitiveMeshCount; ++i) {
        const engine::MeshData& m = engine::primitiveMesh(static_cast<engine::PrimitiveMesh>(i));
        radius_[i] = std::max(engine::length(m.boundsMin), engine::length(m.boundsMax));
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    GLsizei stride = sizeof(engine::MeshVertex);
    floatAttribute(0, 3, stride, offsetof(engine::MeshVertex, position));
    floatAttribute(1, 3, stride, offsetof(engine::MeshVertex, normal));
    floatAttribute(2, 2, stride, offsetof(engine::MeshVertex, uv));
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
}

bool ScenePass::ok(std::string& error) const {
    error = error_;
    return program_ != 0;
}

void ScenePass::draw(engine::RenderSystem& rs, const engine::Camera& cam, GlTextures& textures,
                     int width, int height) {
    engine::Color bg = cam.backgroundColor;
    glViewport(0, 0, width, height);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!program_) return;

    engine::Mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    // The view's six planes (from the combined matrix), for culling bounding spheres.
    float planes[6][4];
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            float* p = planes[i * 2 + sign];
            for (int c = 0; c < 4; ++c)
                p[c] = vp.at(3, c) + (sign ? -1.0f : 1.0f) * vp.at(i, c);
            float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (int c = 0; c < 4; ++c)
                p[c] /= n > 0 ? n : 1;
        }
    engine::Vec3 camPos = cam.transform().position();
    float tanHalf = std::tan(cam.fieldOfView * engine::kDegToRad * 0.5f);
    // Across, on the screen: below these, the coarse and the coarsest mesh.
    constexpr float kCoarseBelowPixels = 40, kCoarsestBelowPixels = 14;

    std::unordered_map<BatchKey, Batch, BatchHash> batches;
    int drawn = 0;
    for (engine::MeshRenderer* r : rs.meshRenderers()) {
        const engine::Material& m = r->material();
        if (m.color.a <= 0.001f) continue;
        const engine::Transform& t = r->transform();
        Item item;
        item.position = t.position();
        item.scale = t.lossyScale();
        float s =
            std::max({std::abs(item.scale.x), std::abs(item.scale.y), std::abs(item.scale.z)});
        float radius = radius_[static_cast<int>(r->mesh)] * s;
        engine::Vec3 pos = item.position;
        bool outside = false;
        for (const auto& p : planes)
            if (p[0] * pos.x + p[1] * pos.y + p[2] * pos.z + p[3] < -radius) {
                outside = true;
                break;
            }
        if (outside) continue;
        item.distance = engine::length(pos - camPos);
        float pixels =
            cam.orthographic
                ? radius / std::max(cam.orthographicSize, 1e-3f) * static_cast<float>(height)
                : radius / (std::max(item.distance, 1e-3f) * tanHalf) * static_cast<float>(height);
        item.mesh = &engine::primitiveMesh(
            r->mesh, pixels < kCoarsestBelowPixels ? 2 : (pixels < kCoarseBelowPixels ? 1 : 0));
        item.rotation = t.rotation();
        Batch& b = batches[BatchKey{m.texture(), m.color, m.tiling, m.unlit}];
        b.nearest = std::min(b.nearest, item.distance - radius);
        b.items.push_back(item);
        ++drawn;
    }

    // Opaque batches nearest first (the depth test then skips what lies behind), then
    // see-through ones farthest first, without writing depth.
    std::vector<std::pair<const BatchKey*, Batch*>> order;
    for (auto& [k, b] : batches)
        order.emplace_back(&k, &b);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        bool ta = a.first->color.a < 1, tb = b.first->color.a < 1;
        if (ta != tb) return tb;
        return ta ? a.second->nearest > b.second->nearest : a.second->nearest < b.second->nearest;
    });

    // Every object's vertices in world space, one stretch of indices per batch.
    vertices_.clear();
    indices_.clear();
    for (auto& [k, b] : order) {
        std::sort(b->items.begin(), b->items.end(),
                  [](const Item& x, const Item& y) { return x.distance < y.distance; });
        b->firstIndex = indices_.size();
        for (const Item& it : b->items) {
            const engine::MeshData& mesh = *it.mesh;
            uint32_t base = static_cast<uint32_t>(vertices_.size());
            engine::Vec3 ax = it.rotation * engine::Vec3{1, 0, 0};
            engine::Vec3 ay = it.rotation * engine::Vec3{0, 1, 0};
            engine::Vec3 az = it.rotation * engine::Vec3{0, 0, 1};
            // Normals take the inverse scale (so a stretched box keeps square corners lit).
            engine::Vec3 inv{it.scale.x != 0 ? 1 / it.scale.x : 0,
                             it.scale.y != 0 ? 1 / it.scale.y : 0,
                             it.scale.z != 0 ? 1 / it.scale.z : 0};
            for (const engine::MeshVertex& v : mesh.vertices) {
                engine::MeshVertex o;
                o.position = it.position + ax * (v.position.x * it.scale.x) +
                             ay * (v.position.y * it.scale.y) + az * (v.position.z * it.scale.z);
                o.normal = engine::normalize(ax * (v.normal.x * inv.x) + ay * (v.normal.y * inv.y) +
                                             az * (v.normal.z * inv.z));
                o.uv = v.uv;
                vertices_.push_back(o);
            }
            for (uint32_t i : mesh.indices)
                indices_.push_back(base + i);
        }
        b->indexCount = indices_.size() - b->firstIndex;
    }

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    streamBuffer(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(engine::MeshVertex),
                 vboCapacity_, 256 * 1024);
    streamBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(uint32_t),
                 iboCapacity_, 256 * 1024);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, vp.m);
    engine::Light* sun = rs.sun();
    engine::Vec3 dir = sun ? sun->direction() : engine::normalize(engine::Vec3{0.3f, -1, 0.4f});
    engine::Color lc = sun ? sun->color : engine::Color::white();
    float li = sun ? sun->intensity : 0.9f;
    engine::Environment env = rs.environment();
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLightColor_, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(uAmbient_, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform3f(uCamPos_, camPos.x, camPos.y, camPos.z);
    glUniform3f(uFogColor_, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glUniform3f(uFog_, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);

    bool blending = false;
    int drawCalls = 0;
    for (auto& [k, b] : order) {
        if (!b->indexCount) continue;
        if (k->color.a < 1 && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glBindTexture(GL_TEXTURE_2D, textures.texture(k->texture));
        glUniform4f(uColor_, k->color.r, k->color.g, k->color.b, k->color.a);
        glUniform2f(uTiling_, k->tiling.x, k->tiling.y);
        glUniform1f(uUnlit_, k->unlit ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b->indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b->firstIndex * sizeof(uint32_t)));
        rs.stats().triangles += static_cast<int64_t>(b->indexCount / 3);
        ++drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    rs.stats().drawCalls += drawCalls;
    rs.stats().objects += drawn;
}

}  // namespace platform
