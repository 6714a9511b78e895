/*
 * Keeps the GLSL text of the scene's programs and compiles it into variants, handing back each
 * program's id and uniform locations. A variant is chosen by #define lines placed before the text,
 * so one lit source serves static, skinned, textured and shadow-mapped draws. The lit and depth
 * programs share one vertex prelude that places a vertex in the world; the blob program brings its
 * own inputs. The build methods need a current GL context, and return false with the id left at 0
 * when the program can't be made.
 */
#include "platform/sdl/scene_shaders.h"

namespace platform {

namespace {

// Attributes: 0 position, 1 normal, 2 uv, 3 colour (linear), 4 joints, 5 weights, 10 flags
// (x: an unlit face of a model), then per instance 6-8 the rows of the placement and 9 the
// tint.
const char* kVertexCommon = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in vec4 iRow0;
layout(location = 7) in vec4 iRow1;
layout(location = 8) in vec4 iRow2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 aFlags;
uniform mat4 uViewProj;
// The depth-only pass and the colour pass must land on the very same depths.
invariant gl_Position;
#ifdef SKINNED
uniform vec4 uJoints[96];
mat3x4 joint(float j) {
    int k = int(j) * 3;
    return mat3x4(uJoints[k], uJoints[k + 1], uJoints[k + 2]);
}
#endif
// Object space -> world: the skin first (in the model's space), then the placement.
void place(out vec3 world, out vec3 normal) {
    vec4 p = vec4(aPos, 1.0);
    vec3 n = aNormal;
#ifdef SKINNED
    mat3x4 s = joint(aJoints.x) * aWeights.x + joint(aJoints.y) * aWeights.y +
               joint(aJoints.z) * aWeights.z + joint(aJoints.w) * aWeights.w;
    p = vec4(p * s, 1.0);
    n = n * mat3(s);
#endif
    world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // Rotation times inverse scale: stretched boxes keep square corners lit.
    mat3 m = transpose(mat3(iRow0.xyz, iRow1.xyz, iRow2.xyz));
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    normal = m * (n / max(s2, vec3(1e-8)));
}
)";

// Lighting is worked out per vertex: the world is low-poly with flat faces, so the sun and
// the hemisphere ambient are the same at every pixel of a face, and a software rasteriser
// spends most of a frame on per-pixel arithmetic. Each vertex carries its colour in sunlight
// and in shadow; a pixel picks between them by the shadow map. Untextured faces arrive fully
// tone-mapped; textured ones are multiplied by the texture and tone-mapped per pixel. Fog
// stays per pixel, as it must across a street-sized triangle.
const char* kLitVertex = R"(
uniform vec2 uTiling;
uniform mat4 uShadowMatrix;
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uExposure;
uniform float uUnlit;
out vec3 vSunlit;
out vec3 vShaded;
out float vAlpha;
out vec2 vUv;
out vec3 vWorld;
#ifdef SHADOW_MAP
out vec3 vShadow;
#endif
vec3 filmic(vec3 x) {
    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 world, normal;
    place(world, normal);
    vec4 colour = aColor * iColor;
    vec3 n = normalize(normal);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * uExposure;
    vec3 sun = uSun * (max(dot(n, -uLightDir), 0.0) * uExposure);
    bool unlit = uUnlit > 0.5 || aFlags.x > 0.5;
#ifdef TEXTURED
    // Linear light times colour; the texture and the tone curve come per pixel.
    vSunlit = unlit ? colour.rgb : colour.rgb * (ambient + sun);
    vShaded = unlit ? colour.rgb : colour.rgb * ambient;
#else
    // Screens and signs show their colour as authored.
    vSunlit = unlit ? sqrt(colour.rgb) : sqrt(filmic(colour.rgb * (ambient + sun)));
    vShaded = unlit ? vSunlit : sqrt(filmic(colour.rgb * ambient));
#endif
    vAlpha = colour.a;
    vWorld = world;
    vUv = aUv * uTiling;
#ifdef SHADOW_MAP
    vShadow = (uShadowMatrix * vec4(world, 1.0)).xyz;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A point outside the shadow map's 0 to 1 box keeps its sunlit colour, so the map's border casts
// no edge. The 0.002 taken off the depth keeps a surface from shadowing itself. Squaring the texel
// makes it roughly linear and sqrt turns the result back; an unlit face skips the curve, so texel
// 0.5 with colour 0.25 gives 0.5 * 0.5 = 0.25. Fog is zero up to its start: with start 50 and
// density 0.01, a point at 150 is 1 - exp(-1), about 63%, fog.
const char* kLitFragment = R"(
in vec3 vSunlit;
in vec3 vShaded;
in float vAlpha;
in vec2 vUv;
in vec3 vWorld;
#ifdef SHADOW_MAP
in vec3 vShadow;
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;      // start, density, on
uniform float uUnlit;
uniform float uShadowOn;
out vec4 outColor;
vec3 filmic(vec3 x) {
    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 c = vSunlit;
#ifdef SHADOW_MAP
    if (uShadowOn > 0.5 && all(greaterThan(vShadow, vec3(0.0))) &&
        all(lessThan(vShadow, vec3(1.0))))
        c = mix(vShaded, vSunlit, texture(uShadowMap, vShadow - vec3(0.0, 0.0, 0.002)));
#endif
    float alpha = vAlpha;
#ifdef TEXTURED
    vec4 t = texture(uTex, vUv);
    alpha *= t.a;
    if (uUnlit > 0.5)
        c = t.rgb * sqrt(c);
    else
        c = sqrt(filmic(t.rgb * t.rgb * c));
#endif
    float dist = length(vWorld - uCamPos);
    float f = uFog.z * (1.0 - exp(-uFog.y * max(dist - uFog.x, 0.0)));
    outColor = vec4(mix(c, uFogColor, f), alpha);
}
)";

// Must keep the same place() call and the same gl_Position expression as the lit vertex shader:
// invariant only promises equal depths for equal computations. The normal is worked out but not
// used.
const char* kDepthVertex = R"(
void main() {
    vec3 world, normal;
    place(world, normal);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Depth is written by the fixed pipeline, so nothing is output here and no colour buffer is
// needed.
const char* kDepthFragment = R"(
void main() {}
)";

// Lays the quad flat: the corner's two numbers go along world x and z, scaled by the radius, and y
// stays that of the ground point. Locations 0 and 1 mean something else here than in the common
// prelude, so the two can't be joined.
const char* kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;  // ground point, radius
uniform mat4 uViewProj;
out vec2 vAt;
void main() {
    vAt = aCorner;
    vec3 p = iBlob.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iBlob.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Black at half strength out to a quarter of the radius, then fading to nothing at the full
// radius, so the quad's corners stay invisible. Halfway through the fade, at r = 0.625, alpha is
// 0.25. Needs alpha blending switched on.
const char* kBlobFragment = R"(
in vec2 vAt;
out vec4 outColor;
void main() {
    float r = length(vAt);
    outColor = vec4(0.0, 0.0, 0.0, 0.5 * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

// Joins the pieces into two complete sources. The common text goes to the vertex stage only and
// may be null. Each define must end in a newline, or it would run into the text after it.
GLuint program(const std::string& defines, const char* common, const char* vs, const char* fs,
               std::string& error) {
    // The version line has to come first, and the defines before any #ifdef that tests them. Both
    // stages get the same head, so that an optional varying such as vShadow is declared on both
    // sides or on neither.
    std::string head = "#version 330 core\n" + defines;
    std::string v = head + (common ? common : "") + vs;
    std::string f = head + fs;
    return buildProgram(v.c_str(), f.c_str(), error);
}

}  // namespace

// Builds one of the eight variants. On failure the locations keep their -1.
bool LitProgram::build(bool skinned, bool textured, bool withShadowMap, std::string& error) {
    // A skinned, untextured variant with shadows, for example, gets the SKINNED and SHADOW_MAP
    // lines.
    std::string defines = std::string(skinned ? "#define SKINNED 1\n" : "") +
                          (textured ? "#define TEXTURED 1\n" : "") +
                          (withShadowMap ? "#define SHADOW_MAP 1\n" : "");
    id = program(defines, kVertexCommon, kLitVertex, kLitFragment, error);
    if (!id) return false;
    // A uniform the variant doesn't use, such as uJoints without skinning, comes back as -1. GL
    // ignores values set at -1, so a missing one is no error here.
    auto u = [&](const char* n) { return glGetUniformLocation(id, n); };
    viewProj = u("uViewProj");
    camPos = u("uCamPos");
    lightDir = u("uLightDir");
    sun = u("uSun");
    sky = u("uSky");
    ground = u("uGround");
    fogColor = u("uFogColor");
    fog = u("uFog");
    exposure = u("uExposure");
    tex = u("uTex");
    tiling = u("uTiling");
    unlit = u("uUnlit");
    shadowOn = u("uShadowOn");
    shadowMatrix = u("uShadowMatrix");
    // Samplers take texture unit numbers, and both start at unit 0. In a variant that uses both,
    // this one and uTex need different units, because GL refuses a draw whose samplers of
    // different types share one.
    shadowMap = u("uShadowMap");
    // The array's plain name gives the location of its first element, from which the whole palette
    // is sent in one call: 96 vec4 are 32 joints of three rows.
    joints = u("uJoints");
    return true;
}

// The skinned variant bends vertices with the same prelude as the lit one, so it expects the same
// joint palette; in the plain variant joints stays -1.
bool DepthProgram::build(bool skinned, std::string& error) {
    id = program(skinned ? "#define SKINNED 1\n" : "", kVertexCommon, kDepthVertex, kDepthFragment,
                 error);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    joints = glGetUniformLocation(id, "uJoints");
    return true;
}

bool BlobProgram::build(std::string& error) {
    // No common prelude: the blob shader declares its own attributes and uViewProj.
    id = program("", nullptr, kBlobVertex, kBlobFragment, error);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    return true;
}

}  // namespace platform
