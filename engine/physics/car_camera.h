#pragma once
// A camera that follows a car from behind and above, easing after it. With no `target` it
// follows the car whose VehicleController is enabled (the one being driven), and jumps to it
// when that changes or the camera is switched on.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;
class VehicleController;

class CarCamera : public Component {
  public:
    Ref<GameObject> target;
    float distance = 6.0f;    // behind the car
    float height = 2.2f;      // above the car's origin
    float lookHeight = 1.0f;  // the point looked at, above the car's origin
    float damping = 6.0f;     // per second; higher follows more tightly

    void onEnable() override { snap_ = true; }
    void lateUpdate(float dt) override;

    static void describe(TypeBuilder<CarCamera>& t);

  private:
    GameObject* followed();
    Ref<VehicleController> auto_;
    Ref<GameObject> last_;
    bool snap_ = true;
};

}  // namespace engine
