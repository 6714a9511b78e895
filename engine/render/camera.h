#pragma once
// Cameras. Which one draws the screen: of the cameras that are switched on (component
// enabled, object active) and have no target texture, the one with the highest `depth`;
// on a tie, the one switched on most recently. So a level's cut-scene camera is simply a
// further camera with a higher depth than the main camera: it draws while it is switched
// on, and the main camera draws again when it goes off. Cameras with a target texture
// (the minimap's) draw into that texture instead, before the screen.
//
// Camera::main() is the camera the game aims with: the first enabled camera on an active
// object tagged "MainCamera", whether or not a cut-scene camera is drawing.
//
// Screen points are pixels with the origin at the top-left corner, like touches.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"
#include "engine/render/matrix.h"
#include "engine/render/texture.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.36f, 0.55f, 0.78f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the visible height, for orthographic cameras
    AssetRef<Texture> targetTexture;

    static Camera* main(const World& world);

    // Pixel size of what this camera draws: its target texture, or the screen.
    Vec2 pixelSize() const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;

    // A ray from the near plane through a screen pixel, in world space.
    Ray screenPointToRay(Vec2 pixel) const;
    // Where a world point appears on the screen, in pixels. `depth` (if asked) gets its
    // distance in front of the camera along its forward axis; negative is behind it.
    Vec2 worldToScreenPoint(Vec3 world, float* depthOut = nullptr) const;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Camera>& t);

  private:
    friend class RenderSystem;
    int listIndex_ = -1;
    uint64_t enabledSerial_ = 0;
};

}  // namespace engine
