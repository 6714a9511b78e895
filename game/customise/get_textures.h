#pragma once
// One decorable surface of the café (an object tagged "Editable" with a mesh renderer). Its
// palette holds the textures the player owns for it, in the order of the record's list;
// the palette index chosen in edit mode is kept in a named preference and put back on the
// surface when the scene starts. A chosen index outside the palette keeps the surface's
// authored look.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

namespace game {

class GetTextures : public engine::Component {
  public:
    // The palette. An entry is empty when its texture file is missing (or its name is not a
    // file name); showing it gives the surface no texture.
    std::vector<engine::AssetRef<engine::Texture>> textures;
    engine::Ref<engine::MeshRenderer> rend;

    void start() override;

    // Appends, for each name in order, the texture of that name from this surface's folder.
    void UpdateTexture(const std::vector<std::string>& s);
    void RemoveTexture();

    static void describe(engine::TypeBuilder<GetTextures>& t);
};

}  // namespace game
