#pragma once
// Draws a model (a .glb under assets/, made by tools/modelgen) or else one of the primitive
// meshes, with a material, scaled and placed by its object's transform. Switched off
// (enabled = false) it draws nothing.
//   {"type": "MeshRenderer", "model": "models/car_sedan.glb"}
//   {"type": "MeshRenderer", "mesh": "cube", "material": {"color": "#808080"}}
// The model is read the first time something draws it, so headless runs never read it.
// The material's colour tints a model (white leaves it as authored).
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Model;

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    std::string model;  // asset path; empty: the primitive mesh
    // Casts a shadow (people and cars). Skinned models always do.
    bool castShadows = false;

    Material& material() { return material_; }
    const Material& material() const { return material_; }
    void setMaterial(const Material& m) { material_ = m; }

    // The model to draw, read on first use; null when there is none or it could not be read
    // (the error is logged once per file, and the primitive mesh is drawn instead).
    const Model* loadedModel();

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<MeshRenderer>& t);

  private:
    friend class RenderSystem;
    Material material_;
    int listIndex_ = -1;
    AssetRef<Model> loaded_;
    std::string loadedPath_;
};

}  // namespace engine
