#pragma once
// The scene's shader programs: the lit one (static instances, and a skinned variant bent by
// up to 32 joints), the depth-only ones the shadow map is drawn with, and the soft blob
// drawn under people and cars when there is no shadow map.
//
// Lighting works in linear colour: a hemisphere ambient (sky above, ground below), one
// directional sun (shadowed where a map is given), then exposure and a filmic tone curve,
// and exponential fog towards the authored fog colour last, so the distance melts into the
// sky the camera clears to.
#include <string>

#include "platform/sdl/gl.h"

namespace platform {

struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, camPos = -1, lightDir = -1, sun = -1, sky = -1, ground = -1, fogColor = -1,
          fog = -1, exposure = -1, tex = -1, tiling = -1, unlit = -1, shadowOn = -1,
          shadowMatrix = -1, shadowMap = -1, joints = -1;
    // Without `withShadowMap` the program has no shadow lookup at all: a software
    // rasteriser then neither sets up nor interpolates its coordinates for every triangle
    // and pixel.
    bool build(bool skinned, bool textured, bool withShadowMap, std::string& error);
};

struct DepthProgram {
    GLuint id = 0;
    GLint viewProj = -1, joints = -1;
    bool build(bool skinned, std::string& error);
};

struct BlobProgram {
    GLuint id = 0;
    GLint viewProj = -1;
    bool build(std::string& error);
};

}  // namespace platform
