#pragma once
// Draws one of the primitive meshes with a material, scaled and placed by its object's
// transform. Switched off (enabled = false) it draws nothing.
//   {"type": "MeshRenderer", "mesh": "cube", "material": {"color": "#808080"}}
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;

    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMaterial(const Material& m) { material_ = m; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<MeshRenderer>& t);

  private:
    friend class RenderSystem;
    Material material_;
    int listIndex_ = -1;
};

}  // namespace engine
