/*
 * Holds the GLSL sources for surfaces, shadow casters and blob shadows, and links them into
 * programs whose uniform locations are kept in fields. The lit and depth programs share one block
 * of vertex code, whose place() does the skinning and placement, so a shadow has the same shape as
 * its object. Defining SKINNED turns on the joint code, with 96 vectors at three per joint: joint
 * 5 reads vectors 15 to 17, and 31 is the highest index that fits. Attribute locations must agree
 * with those set up in the geometry buffers.
 */
#include "platform/sdl/scene_shaders.h"

namespace platform {

namespace {

// Attributes: 0 position, 1 normal, 2 uv, 3 colour (linear), 4 joints, 5 weights, then per
// instance 6-8 the rows of the placement and 9 the tint.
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
uniform mat4 uViewProj;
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

// vShadow is taken without dividing by w, so uShadowMatrix must be free of perspective and must
// map straight into the 0 to 1 range the fragment shader tests. The normal from place() is not
// unit length: a scale of 4 on an axis multiplies by 4 and divides by 16, leaving 1/4. The
// fragment shader normalises it.
const char* kLitVertex = R"(
uniform vec2 uTiling;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
out vec3 vShadow;
void main() {
    vec3 world, normal;
    place(world, normal);
    vWorld = world;
    vNormal = normal;
    vUv = aUv * uTiling;
    vColor = aColor * iColor;
    vShadow = (uShadowMatrix * vec4(world, 1.0)).xyz;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
in vec3 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;      // start, density, on
uniform float uExposure;
uniform float uUnlit;
uniform float uShadowOn;
out vec4 outColor;
vec3 filmic(vec3 x) {
    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec4 t = texture(uTex, vUv);
    vec4 base = vec4(t.rgb * t.rgb, t.a) * vColor;
    vec3 display;
    if (uUnlit > 0.5) {
        display = sqrt(base.rgb);  // screens and signs show their colour as authored
    } else {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, -uLightDir), 0.0);
        if (uShadowOn > 0.5 && sun > 0.0 &&
            all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
            sun *= texture(uShadowMap, vShadow - vec3(0.0, 0.0, 0.002));
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        vec3 lit = base.rgb * (ambient + uSun * sun);
        display = sqrt(filmic(lit * uExposure));
    }
    float dist = length(vWorld - uCamPos);
    float f = uFog.z * (1.0 - exp(-uFog.y * max(dist - uFog.x, 0.0)));
    outColor = vec4(mix(display, uFogColor, f), base.a);
}
)";

// The normal is computed by the shared place() and dropped; depth needs just the position.
const char* kDepthVertex = R"(
void main() {
    vec3 world, normal;
    place(world, normal);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// No colour output: the rasteriser writes the depth by itself.
const char* kDepthFragment = R"(
void main() {}
)";

// Built without the shared vertex code, so locations 0 and 1 have their own meaning here. A radius
// of 2 gives a flat square 4 wide around the ground point.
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

// Black at half strength out to a quarter of the radius, then fading to nothing at the rim: at
// 0.625 the alpha is 0.25. The square's corners lie beyond 1 and stay clear, which makes the blob
// round.
const char* kBlobFragment = R"(
in vec2 vAt;
out vec4 outColor;
void main() {
    float r = length(vAt);
    outColor = vec4(0.0, 0.0, 0.0, 0.5 * (1.0 - smoothstep(0.25, 1.0, r)));
}
)";

// GLSL wants #version ahead of other code, so the defines follow it. `common` goes into the vertex
// shader alone and may be null.
GLuint program(const std::string& defines, const char* common, const char* vs, const char* fs,
               std::string& error) {
    std::string head = "#version 330 core\n" + defines;
    std::string v = head + (common ? common : "") + vs;
    std::string f = head + fs;
    return buildProgram(v.c_str(), f.c_str(), error);
}

}  // namespace

bool LitProgram::build(bool skinned, std::string& error) {
    id = program(skinned ? "#define SKINNED 1\n" : "", kVertexCommon, kLitVertex, kLitFragment,
                 error);
    if (!id) return false;
    // A uniform the linked program does not use, such as uJoints without SKINNED, gets location
    // -1, which glUniform calls ignore. That lets setLighting() treat both variants alike.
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
    shadowMap = u("uShadowMap");
    joints = u("uJoints");
    return true;
}

// On failure the id is 0 and the locations keep their earlier values, so test the id before use.
bool DepthProgram::build(bool skinned, std::string& error) {
    id = program(skinned ? "#define SKINNED 1\n" : "", kVertexCommon, kDepthVertex, kDepthFragment,
                 error);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    joints = glGetUniformLocation(id, "uJoints");
    return true;
}

bool BlobProgram::build(std::string& error) {
    // No defines and no shared code: the blob shaders declare what they need themselves.
    id = program("", nullptr, kBlobVertex, kBlobFragment, error);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    return true;
}

}  // namespace platform
