#pragma once
// What a mesh looks like: a colour and a main texture (tinted by the colour), both
// changeable at run time:  renderer->material().setMainTexture(texture).
// Authored as {"color": "#c0a080", "mainTexture": "textures/wood.png", "tiling": [2, 2]}.
#include "engine/core/assets.h"
#include "engine/core/codec.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
    Color color = Color::white();
    AssetRef<Texture> mainTexture;  // none: the colour alone
    Vec2 tiling{1, 1};              // how often the texture repeats across the mesh
    bool unlit = false;             // ignores the light (screens, signs)

    void setColor(Color c) { color = c; }
    void setMainTexture(AssetRef<Texture> texture) { mainTexture = std::move(texture); }
    Texture* texture() const { return mainTexture.get(); }

    bool operator==(const Material& o) const {
        return color == o.color && mainTexture == o.mainTexture && tiling == o.tiling &&
               unlit == o.unlit;
    }

    static void describe(RecordBuilder<Material>& b) {
        b.field("color", &Material::color)
            .field("mainTexture", &Material::mainTexture)
            .field("tiling", &Material::tiling)
            .field("unlit", &Material::unlit);
    }
};

}  // namespace engine
