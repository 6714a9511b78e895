#pragma once
// A top-down map: put it on an object with an orthographic Camera; it follows the object
// given to setTarget() from above and draws into a texture that its RawImage (on the
// minimap's own canvas) shows. Hiding the map is switching that canvas off (its enabled
// flag): the map camera then stops drawing too, so a hidden map costs nothing.
//   {"type": "Minimap", "target": "Player", "image": "MiniMapCanvas/Map", "height": 60}
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace engine {

class RawImage;
class Camera;

class Minimap : public Component {
  public:
    Ref<GameObject> target;
    Ref<RawImage> image;
    float height = 60;             // above the target
    bool rotateWithTarget = true;  // the map turns so that the target's forward is up
    int resolution = 256;          // pixels of the square map texture

    void setTarget(GameObject* object) { target = object; }
    GameObject* getTarget() const { return target.get(); }
    // Whether the map is drawn at all (its image visible on an enabled canvas).
    bool isShown() const;

    void awake() override;
    void lateUpdate(float dt) override;

    static void describe(TypeBuilder<Minimap>& t);

  private:
    Camera* camera() const;
};

}  // namespace engine
