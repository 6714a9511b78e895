#pragma once
// A bare GL program for comparison: the triangles the game's cameras see this moment (the
// player's view and the minimap's), baked once into world space in static buffers and drawn
// with one call for the untextured ones and one per texture for the rest, with the same
// lighting (per vertex: hemisphere ambient, sun, tone curve; per pixel: the texture, the
// shadow map's choice, exponential fog) and, at the qualities that have it, the same 1024²
// shadow map of the same casters. Nothing of the engine's renderer is used: it shows what
// the frame would cost with no engine at all.
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Texture;
class World;
}  // namespace engine

namespace bench_probe {

class BareProbe {
  public:
    // Bakes what the main camera of `world` sees, at graphics quality `quality`.
    BareProbe(engine::World& world, int quality);
    ~BareProbe();
    // Draws one frame into the window's back buffer (the caller swaps). The map's texture
    // keeps its pixels: `map` false leaves it as it is, as the game does when the map
    // shows nothing new.
    void draw(bool map = true);
    int64_t triangles() const { return triangles_; }

  private:
    // One draw: a static buffer, and the texture it is drawn with (0: untextured).
    struct Layer {
        unsigned vao = 0, buffers[2] = {};  // vertices, indices
        int64_t count = 0;
        unsigned texture = 0;
    };
    void view(unsigned fbo, int w, int h, const float* viewProj, const std::vector<Layer>& layers,
              bool shadowed, bool fog);
    unsigned textureFor(const engine::Texture* t);

    int width_ = 0, height_ = 0, viewW_ = 0, viewH_ = 0;
    bool shadows_ = false;
    unsigned program_ = 0, texturedProgram_ = 0, depthProgram_ = 0, fbo_ = 0, color_ = 0,
             depth_ = 0, shadowFbo_ = 0, shadowTex_ = 0;
    std::vector<Layer> layers_, mapLayers_;
    Layer casters_;
    std::map<const engine::Texture*, unsigned> textures_;
    int64_t triangles_ = 0;
    int mapW_ = 0, mapH_ = 0;
    unsigned mapFbo_ = 0, mapColor_ = 0, mapDepth_ = 0;
    float mapViewProj_[16];
    float viewProj_[16], shadowVp_[16], shadowTexMatrix_[16];
    float camPos_[3], lightDir_[3], sun_[3], sky_[3], fogColor_[3], fog_[3], background_[3];
    float exposure_ = 1;
};

}  // namespace bench_probe
