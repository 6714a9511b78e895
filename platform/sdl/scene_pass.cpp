#include "platform/sdl/scene_pass.h"

#include <algorithm>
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
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec2 uTiling;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv * uTiling;
    gl_Position = uViewProj * w;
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
    int mesh;
    const engine::Texture* texture;
    engine::Color color;
    engine::Vec2 tiling;
    bool unlit;
    bool operator==(const BatchKey& o) const {
        return mesh == o.mesh && texture == o.texture && color == o.color && tiling == o.tiling &&
               unlit == o.unlit;
    }
};

struct BatchHash {
    size_t operator()(const BatchKey& k) const {
        size_t h = std::hash<const void*>()(k.texture) ^ (static_cast<size_t>(k.mesh) << 1);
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

    glGenBuffers(1, &instances_);
    for (int i = 0; i < engine::kPrimitiveMeshCount; ++i) {
        const engine::MeshData& m = engine::primitiveMesh(static_cast<engine::PrimitiveMesh>(i));
        MeshGl& g = meshes_[i];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.vertices.size() * sizeof(engine::MeshVertex)),
                     m.vertices.data(), GL_STATIC_DRAW);
        GLsizei stride = sizeof(engine::MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(m.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(3 + c));
            glVertexAttribDivisor(static_cast<GLuint>(3 + c), 1);
        }
    }
    glBindVertexArray(0);
}

ScenePass::~ScenePass() {
    for (auto& g : meshes_) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    glDeleteBuffers(1, &instances_);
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
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawCalls_ = 0;
    if (!program_) return;

    // Batch by mesh and material: one instanced draw each.
    std::unordered_map<BatchKey, std::vector<engine::Mat4>, BatchHash> batches;
    for (engine::MeshRenderer* r : rs.meshRenderers()) {
        const engine::Material& m = r->material();
        if (m.color.a <= 0.001f) continue;
        const engine::Transform& t = r->transform();
        BatchKey key{static_cast<int>(r->mesh), m.texture(), m.color, m.tiling, m.unlit};
        batches[key].push_back(engine::Mat4::trs(t.position(), t.rotation(), t.lossyScale()));
    }
    // Opaque first, then see-through materials (without writing depth).
    std::vector<std::pair<const BatchKey*, const std::vector<engine::Mat4>*>> order;
    size_t total = 0;
    for (auto& [k, list] : batches) {
        order.emplace_back(&k, &list);
        total += list.size();
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return (a.first->color.a < 1) < (b.first->color.a < 1);
    });
    scratch_.resize(total * 16);
    size_t at = 0;
    for (auto& [k, list] : order)
        for (const auto& mat : *list) {
            std::memcpy(&scratch_[at], mat.m, sizeof(mat.m));
            at += 16;
        }
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    if (total * 64 > instanceCapacity_) {
        instanceCapacity_ = std::max<size_t>(total * 64 * 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                     GL_STREAM_DRAW);  // orphan: no wait for the last frame's draws
    }
    if (total)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total * 64), scratch_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(program_);
    engine::Mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, vp.m);
    engine::Light* sun = rs.sun();
    engine::Vec3 dir = sun ? sun->direction() : engine::normalize(engine::Vec3{0.3f, -1, 0.4f});
    engine::Color lc = sun ? sun->color : engine::Color::white();
    float li = sun ? sun->intensity : 0.9f;
    engine::Environment env = rs.environment();
    engine::Vec3 cp = cam.transform().position();
    glUniform3f(uLightDir_, dir.x, dir.y, dir.z);
    glUniform3f(uLightColor_, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(uAmbient_, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform3f(uCamPos_, cp.x, cp.y, cp.z);
    glUniform3f(uFogColor_, env.fogColor.r, env.fogColor.g, env.fogColor.b);
    glUniform3f(uFog_, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);

    size_t first = 0;
    bool blending = false;
    for (auto& [k, list] : order) {
        if (k->color.a < 1 && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const MeshGl& g = meshes_[k->mesh];
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(
                static_cast<GLuint>(3 + c), 4, GL_FLOAT, GL_FALSE, 64,
                reinterpret_cast<void*>(first * 64 + static_cast<size_t>(c) * 16));
        glBindTexture(GL_TEXTURE_2D, textures.texture(k->texture));
        glUniform4f(uColor_, k->color.r, k->color.g, k->color.b, k->color.a);
        glUniform2f(uTiling_, k->tiling.x, k->tiling.y);
        glUniform1f(uUnlit_, k->unlit ? 1.0f : 0.0f);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list->size()));
        first += list->size();
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform
