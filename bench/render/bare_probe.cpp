/*
 * Flattens the triangles that a world's cameras see at one moment into static world-space buffers,
 * then redraws them with plain OpenGL calls. The constructor culls, bakes, uploads and copies
 * matrices, light and fog into float arrays, so later changes in the world don't show. Each draw
 * replays that state: shadow depth first, then the map if asked for, then the main view, which
 * samples that depth, and a final blit when the view has its own framebuffer. Construction,
 * drawing and destruction need the same GL context to be current.
 */
#include "bench/render/bare_probe.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/render_system.h"

namespace bench_probe {

namespace {

// The game's lighting: per vertex, the colour in sunlight and in shadow, tone-mapped there
// for untextured faces and per pixel for textured ones; fog per pixel.
const char* kVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aUnlit;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir, uSun, uSky, uGround;
uniform float uExposure;
out vec3 vSunlit; out vec3 vShaded; out float vAlpha; out vec3 vWorld; out vec2 vUv;
out vec3 vShadow;
vec3 filmic(vec3 x) { return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
void main() {
    vec3 n = normalize(aNormal);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * uExposure;
    vec3 sun = uSun * (max(dot(n, -uLightDir), 0.0) * uExposure);
    bool unlit = aUnlit > 0.5;
#ifdef TEXTURED
    vSunlit = unlit ? aColor.rgb : aColor.rgb * (ambient + sun);
    vShaded = unlit ? aColor.rgb : aColor.rgb * ambient;
#else
    vSunlit = unlit ? sqrt(aColor.rgb) : sqrt(filmic(aColor.rgb * (ambient + sun)));
    vShaded = unlit ? vSunlit : sqrt(filmic(aColor.rgb * ambient));
#endif
    vAlpha = aColor.a; vWorld = aPos; vUv = aUv;
    vShadow = (uShadowMatrix * vec4(aPos, 1.0)).xyz;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Points outside the shadow map's unit cube stay sunlit. Inside it the depth comparison blends the
// two vertex colours, and the 0.002 offset keeps a surface from shadowing itself. Squaring the
// texel takes it to roughly linear light and the square root takes the result back. uFog holds
// start distance, density and strength, and the fog is mixed in after the square root, so
// uFogColor is used as a display colour.
const char* kFs = R"(
in vec3 vSunlit; in vec3 vShaded; in float vAlpha; in vec3 vWorld; in vec2 vUv; in vec3 vShadow;
uniform sampler2D uTex; uniform sampler2DShadow uShadowMap;
uniform vec3 uCamPos, uFogColor, uFog;
uniform float uShadowOn;
out vec4 outColor;
vec3 filmic(vec3 x) { return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
void main() {
    vec3 c = vSunlit;
    if (uShadowOn > 0.5 && all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
        c = mix(vShaded, vSunlit, texture(uShadowMap, vShadow - vec3(0.0, 0.0, 0.002)));
    float alpha = vAlpha;
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    alpha *= t.a;
    c = sqrt(filmic(t.rgb * t.rgb * c));
#endif
    float f = uFog.z * (1.0 - exp(-uFog.y * max(length(vWorld - uCamPos) - uFog.x, 0.0)));
    outColor = vec4(mix(c, uFogColor, f), alpha);
}
)";

// Reads attribute 0 alone, so the shadow pass can use buffers with the full Vertex layout. The
// empty fragment shader is enough because depth is written without it.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
const char* kDepthFs = "#version 330 core\nvoid main() {}\n";

unsigned build(const std::string& vs, const std::string& fs) {
    auto compile = [](GLenum kind, const std::string& text) {
        GLuint s = glCreateShader(kind);
        const char* src = text.c_str();
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only marked here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// Thirteen tightly packed floats, 52 bytes. The offsets in upload and the attribute locations in
// kVs must change along with this layout. The unlit flag is a float so that one attribute format
// serves all five fields.
struct Vertex {
    float p[3], n[3], c[4], uv[2], unlit;
};

struct Mesh {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;
    // Appends a vertex but no index: the caller notes the vertex count beforehand and pushes its
    // own indices relative to that base.
    void add(const engine::Mat4& m, engine::Vec3 p, engine::Vec3 n, const float c[4],
             engine::Vec2 uv, bool unlit) {
        engine::Vec3 w = m.transformPoint(p);
        // Only the upper 3x3 part of the matrix touches the normal, so translation cannot bend it;
        // normalising then removes the length that scale gave it.
        engine::Vec3 wn =
            engine::normalize(engine::Vec3{m.at(0, 0) * n.x + m.at(0, 1) * n.y + m.at(0, 2) * n.z,
                                           m.at(1, 0) * n.x + m.at(1, 1) * n.y + m.at(1, 2) * n.z,
                                           m.at(2, 0) * n.x + m.at(2, 1) * n.y + m.at(2, 2) * n.z});
        v.push_back({{w.x, w.y, w.z},
                     {wn.x, wn.y, wn.z},
                     {c[0], c[1], c[2], c[3]},
                     {uv.x, uv.y},
                     unlit ? 1.0f : 0.0f});
    }
};

void upload(const Mesh& m, unsigned& vao, unsigned (&buffers)[2]) {
    unsigned& vbo = buffers[0];
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.v.size() * sizeof(Vertex)), m.v.data(),
                 GL_STATIC_DRAW);
    // The vertex array object records the index buffer binding, so this buffer must be bound while
    // the vertex array still is. That lets the draw calls bind the vertex array alone.
    GLuint& ibo = buffers[1];
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.i.size() * 4), m.i.data(),
                 GL_STATIC_DRAW);
    // Byte offsets follow from the field sizes: position 3 floats puts the normal at 12, the
    // colour at 24, the texture coordinates at 40 after 4 more floats, and the unlit flag at 48.
    const int offsets[] = {0, 12, 24, 40, 48}, counts[] = {3, 3, 4, 2, 1};
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, counts[a], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(static_cast<size_t>(offsets[a])));
    }
    glBindVertexArray(0);
}

void copy(float* to, const engine::Mat4& m) {
    std::copy_n(m.m, 16, to);
}

}  // namespace

// Where baked triangles go: untextured ones into one mesh, textured ones by texture.
struct Sink {
    Mesh plain;
    std::map<const engine::Texture*, Mesh> textured;
    // The first request for a texture creates its empty mesh. Map entries don't move when others
    // are added, so references returned earlier stay valid.
    Mesh& of(const engine::Texture* t) { return t ? textured[t] : plain; }
};

// What `cam` sees, with the same culling, size cut and coarse meshes as the game, so the
// triangles are the same; `casters` (when given) gets the shadow casters among them.
static void bake(engine::RenderSystem& rs, const engine::Camera& camera, int viewH, float minPixels,
                 Sink& all, Mesh* casters) {
    const engine::Camera* cam = &camera;
    engine::Mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
    engine::Vec3 cp = cam->transform().position();
    float planes[6][4];
    // Each frustum plane is the matrix's fourth row plus or minus one of the first three: w + x >=
    // 0 bounds one side and w - x >= 0 the opposite one. Dividing by the normal's length turns the
    // plane equation into a distance in world units, which outside needs to compare it with a
    // radius.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float* p = planes[i * 2 + s];
            for (int c = 0; c < 4; ++c)
                p[c] = vp.at(3, c) + (s ? -1.0f : 1.0f) * vp.at(i, c);
            float n = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            for (int c = 0; c < 4; ++c)
                p[c] /= n;
        }
    // Rejects a sphere only when it lies wholly behind one plane. With radius 3, a centre 2 units
    // behind is kept and one 4 units behind is dropped.
    auto outside = [&](engine::Vec3 c, float r) {
        for (auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return true;
        return false;
    };
    // Gives a bounding sphere's approximate diameter in pixels. With a 90 degree field of view the
    // tangent is 1, so in a view 720 pixels high a radius of 1 at distance 60 comes to 720 / 60 =
    // 12 pixels. The small lower limits prevent division by zero.
    float perUnit = static_cast<float>(viewH) /
                    (cam->orthographic ? std::max(cam->orthographicSize, 1e-3f)
                                       : std::tan(cam->fieldOfView * engine::kDegToRad * 0.5f));
    auto across = [&](float radius, float d) {
        return radius * perUnit / (cam->orthographic ? 1.0f : std::max(d, 1e-3f));
    };
    for (engine::MeshRenderer* r : rs.meshRenderers()) {
        const engine::Material& mat = r->material();
        if (mat.color.a <= 0.001f) continue;
        const engine::Transform& t = r->transform();
        engine::Mat4 world = engine::Mat4::trs(t.position(), t.rotation(), t.lossyScale());
        engine::Vec3 s = t.lossyScale();
        // The largest axis scale, taken without its sign, keeps the sphere around objects that are
        // stretched or mirrored.
        float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        // Squaring approximates the step from display colour to linear light, which the shaders
        // undo with a square root: 0.5 becomes 0.25 and, unlit, comes out as 0.5 again. Alpha is
        // not a light value and stays as it is.
        float tint[4] = {mat.color.r * mat.color.r, mat.color.g * mat.color.g,
                         mat.color.b * mat.color.b, mat.color.a};
        const engine::Model* model = r->loadedModel();
        // Skinned models cast shadows even when castShadows is off.
        bool caster = r->castShadows || (model && model->skinned());
        if (!model) {
            const auto& m0 = engine::primitiveMesh(r->mesh, 0);
            // The sphere is centred on the object's origin, not on its box, so the radius must
            // reach the farther of the two corners.
            float radius =
                std::max(engine::length(m0.boundsMin), engine::length(m0.boundsMax)) * scale;
            if (outside(t.position(), radius)) continue;
            float px = across(radius, engine::length(t.position() - cp));
            if (px < minPixels) continue;
            // The size on screen picks the mesh level: 10 pixels gives level 2, 20 gives level 1,
            // and 40 or more gives level 0.
            const auto& m = engine::primitiveMesh(r->mesh, px < 14 ? 2 : (px < 40 ? 1 : 0));
            for (Mesh* into : {&all.of(mat.texture()), caster ? casters : nullptr}) {
                if (!into) continue;
                // Indices count from the start of their own primitive, so they are shifted by the
                // vertices already there: with 100 present, index 3 becomes 103. The base must be
                // read before the first add.
                uint32_t base = static_cast<uint32_t>(into->v.size());
                for (const auto& v : m.vertices)
                    into->add(world, v.position, v.normal, tint,
                              {v.uv.x * mat.tiling.x, v.uv.y * mat.tiling.y}, mat.unlit);
                for (uint32_t i : m.indices)
                    into->i.push_back(base + i);
            }
            continue;
        }
        engine::Vec3 c = world.transformPoint((model->boundsMin + model->boundsMax) * 0.5f);
        // Half the box's diagonal reaches every corner from its centre. Skinned models get 30
        // percent more, which leaves room for poses that go beyond the box.
        float radius = engine::length(model->boundsMax - model->boundsMin) * 0.5f * scale *
                       (model->skinned() ? 1.3f : 1.0f);
        if (outside(c, radius) || across(radius, engine::length(c - cp)) < minPixels) continue;
        for (const engine::ModelPart& part : model->parts) {
            // Skinned parts are placed by the object's matrix alone, with no bone pose applied;
            // other parts go through their own rest matrix first.
            engine::Mat4 at = part.skinned ? world : world * part.rest;
            for (Mesh* into : {&all.plain, caster ? casters : nullptr}) {
                if (!into) continue;
                uint32_t base = static_cast<uint32_t>(into->v.size());
                // Writes one vertex per index instead of sharing them, so the new indices simply
                // count up from the base: a part with 300 indices adds 300 vertices.
                for (uint32_t k = 0; k < part.indexCount; ++k) {
                    const engine::ModelVertex& v =
                        model->vertices[model->indices[part.firstIndex + k]];
                    float col[4] = {v.color.r * tint[0], v.color.g * tint[1], v.color.b * tint[2],
                                    v.color.a * tint[3]};
                    into->add(at, v.position, v.normal, col, {}, v.unlit || mat.unlit);
                    into->i.push_back(base + k);
                }
            }
        }
    }
}

// The world must have a render system and a screen camera, and a window's GL context must be
// current, since the drawable size is read from that window.
BareProbe::BareProbe(engine::World& world, int quality) {
    auto* rs = world.get<engine::RenderSystem>();
    engine::Camera* cam = rs->screenCamera();
    engine::QualitySettings q = engine::qualitySettings(quality);
    shadows_ = q.shadows == engine::ShadowQuality::Map;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GL_GetDrawableSize(window, &width_, &height_);
    viewW_ = std::max(1, static_cast<int>(std::lround(width_ * q.resolutionScale)));
    viewH_ = std::max(1, static_cast<int>(std::lround(height_ * q.resolutionScale)));
    engine::Mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
    copy(viewProj_, vp);
    engine::Vec3 cp = cam->transform().position();
    camPos_[0] = cp.x, camPos_[1] = cp.y, camPos_[2] = cp.z;

    // The game's size cuts (platform/sdl/gl_renderer.cpp): 1.5 pixels in the view, 12 in
    // the minimap.
    Sink all, map;
    Mesh casters;
    bake(*rs, *cam, viewH_, 1.5f, all, &casters);
    // The game also draws the minimap's camera each frame: so does the probe.
    for (engine::Camera* c : rs->cameras()) {
        const engine::Texture* target = c->targetTexture.get();
        // Only one map is baked: once mapW_ is nonzero, further cameras with a render target are
        // passed over.
        if (!target || !target->isRenderTarget() || mapW_) continue;
        mapW_ = target->width();
        mapH_ = target->height();
        bake(*rs, *c, mapH_, 12.0f, map, nullptr);
        engine::Mat4 mvp = c->projectionMatrix() * c->viewMatrix();
        copy(mapViewProj_, mvp);
    }
    auto layers = [&](Sink& sink, std::vector<Layer>& out) {
        auto add = [&](const Mesh& m, unsigned tex) {
            // Empty meshes get no layer, so a view with no untextured triangles starts directly
            // with a textured one.
            if (m.i.empty()) return;
            Layer& l = out.emplace_back();
            upload(m, l.vao, l.buffers);
            l.count = static_cast<int64_t>(m.i.size());
            l.texture = tex;
            // Counts the main view and the map together; triangles drawn in the shadow pass are
            // left out.
            triangles_ += l.count / 3;
        };
        add(sink.plain, 0);
        for (auto& [t, m] : sink.textured)
            add(m, textureFor(t));
    };
    layers(all, layers_);
    layers(map, mapLayers_);
    // Uploaded even when empty; the zero count then makes draw skip the shadow pass.
    upload(casters, casters_.vao, casters_.buffers);
    casters_.count = static_cast<int64_t>(casters.i.size());

    engine::Light* sun = rs->sun();
    engine::Vec3 dir = sun ? sun->direction() : engine::normalize(engine::Vec3{0.3f, -1, 0.4f});
    engine::Color lc = sun ? sun->color : engine::Color::white();
    float li = sun ? sun->intensity : 0.9f;
    engine::Environment env = rs->environment();
    lightDir_[0] = dir.x, lightDir_[1] = dir.y, lightDir_[2] = dir.z;
    // Colour is squared but intensity is not: a channel of 0.5 at intensity 2 gives 0.25 * 2 =
    // 0.5. The fog colour below is left unsquared because the shader mixes it in after its square
    // root.
    sun_[0] = lc.r * lc.r * li, sun_[1] = lc.g * lc.g * li, sun_[2] = lc.b * lc.b * li;
    sky_[0] = env.ambient.r * env.ambient.r, sky_[1] = env.ambient.g * env.ambient.g,
    sky_[2] = env.ambient.b * env.ambient.b;
    fogColor_[0] = env.fogColor.r, fogColor_[1] = env.fogColor.g, fogColor_[2] = env.fogColor.b;
    // At fogEnd the exponent reaches -3, so the fog is about 95 percent there. A start of 50 and
    // an end of 150 give a density of 0.03. The lower limit covers an end at or before the start.
    fog_[0] = env.fogStart, fog_[1] = 3.0f / std::max(env.fogEnd - env.fogStart, 0.01f);
    fog_[2] = env.fog ? 1.0f : 0.0f;
    exposure_ = env.exposure;
    background_[0] = cam->backgroundColor.r, background_[1] = cam->backgroundColor.g,
    background_[2] = cam->backgroundColor.b;

    // The shadow map looks down the sun over the same square as the game's.
    engine::Vec3 ahead = cam->transform().forward();
    // Dropping the height keeps the focus 11 units ahead on the level however far the camera
    // tilts. The light's eye then stands 60 units back from it, against the sun's direction.
    ahead.y = 0;
    engine::Vec3 focus = cp + engine::normalize(ahead) * 11.0f;
    engine::Quat rot = engine::Quat::lookRotation(dir);
    engine::Mat4 svp =
        engine::Mat4::orthographic(22, 1, 1, 120) * engine::Mat4::view(focus - dir * 60, rot);
    copy(shadowVp_, svp);
    // Maps clip coordinates from -1..1 to the 0..1 of texture coordinates and depth, so -1 becomes
    // 0 and 1 stays 1. The projection is orthographic, which is why kVs can use the result without
    // dividing by w.
    engine::Mat4 bias;
    for (int i = 0; i < 3; ++i)
        bias.at(i, i) = 0.5f, bias.at(i, 3) = 0.5f;
    copy(shadowTexMatrix_, bias * svp);

    // GLSL wants the version line ahead of everything else, so the define goes between it and the
    // shared source.
    std::string head = "#version 330 core\n";
    program_ = build(head + kVs, head + kFs);
    texturedProgram_ =
        build(head + "#define TEXTURED 1\n" + kVs, head + "#define TEXTURED 1\n" + kFs);
    depthProgram_ = build(kDepthVs, kDepthFs);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // The 1024 size must match the viewport that draw sets for the shadow pass.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1024, 1024, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A sampler2DShadow needs this comparison mode; without it the lookup's result is undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // This framebuffer has depth only, so colour output is turned off for it.
    glDrawBuffer(GL_NONE);
    // The map is drawn into renderbuffers owned by the probe, so the engine's own texture is never
    // written.
    if (mapW_) {
        glGenFramebuffers(1, &mapFbo_);
        glGenRenderbuffers(1, &mapColor_);
        glGenRenderbuffers(1, &mapDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, mapColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mapW_, mapH_);
        glBindRenderbuffer(GL_RENDERBUFFER, mapDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, mapW_, mapH_);
        glBindFramebuffer(GL_FRAMEBUFFER, mapFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mapColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mapDepth_);
    }
    // At full width fbo_ stays 0, which makes view draw straight into the window and draw leave
    // out the blit.
    if (viewW_ != width_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, viewW_, viewH_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, viewW_, viewH_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

unsigned BareProbe::textureFor(const engine::Texture* t) {
    // A new entry starts at 0, which GL never hands out as a texture name, so zero means not
    // created yet. A texture seen in both the main view and the map is uploaded once.
    unsigned& tex = textures_[t];
    if (tex) return tex;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The game lets go of pictures' CPU copies once they are on the GPU: read them back, so
    // the probe samples the same images, and let go again so the game's memory is unchanged.
    bool restored = t->pixels().empty() && t->width() > 0 && t->restorePixels();
    if (t->width() <= 0 || t->pixels().empty()) {
        // With no pixels to be had, one white texel leaves the face its tint. GL_NEAREST is needed
        // because the default minifying filter expects mipmaps and would make the texture
        // incomplete.
        const unsigned char white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        return tex;
    }
    // Sampled as the game samples a scene texture: mipmapped, unless drawn point-filtered.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    // glTexImage2D has read the pixels by the time it returns, so they can go now.
    if (restored) t->releasePixels();
    if (t->pointFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return tex;
}

BareProbe::~BareProbe() {
    for (auto* list : {&layers_, &mapLayers_})
        for (Layer& l : *list) {
            glDeleteVertexArrays(1, &l.vao);
            glDeleteBuffers(2, l.buffers);
        }
    glDeleteVertexArrays(1, &casters_.vao);
    glDeleteBuffers(2, casters_.buffers);
    for (auto& [t, tex] : textures_)
        glDeleteTextures(1, &tex);
    // Names still at 0, from a missing map or a full-size view, are ignored by GL.
    GLuint renderbuffers[] = {color_, depth_, mapColor_, mapDepth_};
    glDeleteRenderbuffers(4, renderbuffers);
    glDeleteTextures(1, &shadowTex_);
    glDeleteProgram(program_);
    glDeleteProgram(texturedProgram_);
    glDeleteProgram(depthProgram_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (mapFbo_) glDeleteFramebuffers(1, &mapFbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
}

void BareProbe::draw(bool map) {
    glEnable(GL_DEPTH_TEST);
    // Clearing depth obeys the depth mask, and both clears and blits obey the scissor, so state
    // left by other code has to be reset before the first pass.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (shadows_ && casters_.count) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, 1024, 1024);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Both sides of a face are drawn into the shadow map, so one-sided meshes such as planes
        // cast from either side. The colour pass turns culling back on.
        glDisable(GL_CULL_FACE);
        glUseProgram(depthProgram_);
        glUniformMatrix4fv(glGetUniformLocation(depthProgram_, "uViewProj"), 1, GL_FALSE,
                           shadowVp_);
        glBindVertexArray(casters_.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(casters_.count), GL_UNSIGNED_INT,
                       nullptr);
    }
    // The game's map is a plan: no fog over it.
    if (map && !mapLayers_.empty())
        view(mapFbo_, mapW_, mapH_, mapViewProj_, mapLayers_, false, false);
    // Shadows are sampled only if the pass above ran in this call; otherwise the depth texture
    // holds nothing drawn for this frame.
    view(fbo_, viewW_, viewH_, viewProj_, layers_, shadows_ && casters_.count, true);
    if (fbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Filtered only when the scale is not a whole number, as the game does.
        bool whole =
            width_ % viewW_ == 0 && height_ % viewH_ == 0 && width_ / viewW_ == height_ / viewH_;
        // A 1280x720 window over a 640x360 view gives 2 both ways and is copied with GL_NEAREST;
        // over 960x540 the width leaves a remainder of 320, so it is filtered.
        glBlitFramebuffer(0, 0, viewW_, viewH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          whole ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void BareProbe::view(unsigned fbo, int w, int h, const float* viewProj,
                     const std::vector<Layer>& layers, bool shadowed, bool fog) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glClearColor(background_[0], background_[1], background_[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    // The shadow map keeps unit 1 for the whole pass. Unit 0 must be active again afterwards,
    // because the loop's texture binds go to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
    unsigned current = 0;
    for (const Layer& l : layers) {
        unsigned program = l.texture ? texturedProgram_ : program_;
        // The untextured layer comes first, so a view changes program at most twice. Starting from
        // 0 forces the uniforms to be set again in each view, which matters because the map and
        // the main view share programs but not matrices.
        if (program != current) {
            current = program;
            glUseProgram(program);
            auto u = [&](const char* n) { return glGetUniformLocation(program, n); };
            glUniformMatrix4fv(u("uViewProj"), 1, GL_FALSE, viewProj);
            glUniformMatrix4fv(u("uShadowMatrix"), 1, GL_FALSE, shadowTexMatrix_);
            glUniform3fv(u("uLightDir"), 1, lightDir_);
            glUniform3fv(u("uSun"), 1, sun_);
            glUniform3fv(u("uSky"), 1, sky_);
            // Light from below is derived from the sky's, darker and with blue cut the most.
            glUniform3f(u("uGround"), sky_[0] * 0.55f, sky_[1] * 0.5f, sky_[2] * 0.42f);
            glUniform3fv(u("uCamPos"), 1, camPos_);
            glUniform3fv(u("uFogColor"), 1, fogColor_);
            glUniform3f(u("uFog"), fog_[0], fog_[1], fog ? fog_[2] : 0.0f);
            glUniform1f(u("uExposure"), exposure_);
            glUniform1f(u("uShadowOn"), shadowed ? 1.0f : 0.0f);
            // The two samplers differ in type and so must not point at the same unit. The
            // untextured program has no active uTex, and GL ignores a uniform set at location -1.
            glUniform1i(u("uTex"), 0);
            glUniform1i(u("uShadowMap"), 1);
        }
        if (l.texture) glBindTexture(GL_TEXTURE_2D, l.texture);
        glBindVertexArray(l.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(l.count), GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace bench_probe
