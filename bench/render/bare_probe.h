#pragma once
// A bare GL program for comparison: the triangles the game's cameras see this moment (the
// player's view and the minimap's),
// baked once into world space in one static buffer and drawn with one call, with the same
// lighting (hemisphere ambient, sun, exponential fog, tone curve, a texture fetch) and, at
// the qualities that have it, the same 1024² shadow map of the same casters. Nothing of the
// engine's renderer is used: it shows what the frame would cost with no engine at all.
#include <cstdint>

namespace engine {
class World;
}

namespace bench_probe {

class BareProbe {
  public:
    // Bakes what the main camera of `world` sees, at graphics quality `quality`.
    BareProbe(engine::World& world, int quality);
    ~BareProbe();
    // Draws one frame into the window's back buffer (the caller swaps).
    void draw();
    int64_t triangles() const { return (indexCount_ + mapCount_) / 3; }

  private:
    void view(unsigned fbo, int w, int h, const float* viewProj, unsigned vao, int64_t count,
              bool shadowed);

    int width_ = 0, height_ = 0, viewW_ = 0, viewH_ = 0;
    bool shadows_ = false;
    unsigned program_ = 0, depthProgram_ = 0, vao_ = 0, casterVao_ = 0, tex_ = 0, fbo_ = 0,
             color_ = 0, depth_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
    int64_t indexCount_ = 0, casterCount_ = 0, mapCount_ = 0;
    int mapW_ = 0, mapH_ = 0;
    unsigned mapVao_ = 0, mapFbo_ = 0, mapColor_ = 0, mapDepth_ = 0;
    float mapViewProj_[16];
    unsigned buffers_[2] = {}, casterBuffers_[2] = {}, mapBuffers_[2] = {};  // vertices, indices
    float viewProj_[16], shadowVp_[16], shadowTexMatrix_[16];
    float camPos_[3], lightDir_[3], sun_[3], sky_[3], fogColor_[3], fog_[3], background_[3];
    float exposure_ = 1;
};

}  // namespace bench_probe
