#pragma once
// The second leaf of a double door: it stands open or shut as its leader (the leaf the game
// turns) does, and takes the leader's tag, so that either leaf lights up and answers the
// interact button alike. Shut, it keeps its authored turn about its hinge; open, it is
// turned `openYaw` degrees more about the vertical.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace game {

class PairedDoorLeaf : public engine::Component {
  public:
    engine::Ref<engine::GameObject> leader;
    float openYaw = 90.0f;

    void awake() override;
    void lateUpdate(float dt) override;
    bool isOpen() const { return open_; }

    static void describe(engine::TypeBuilder<PairedDoorLeaf>& t);

  private:
    engine::Quat shut_;  // the authored (shut) rotation relative to the hinge
    bool open_ = false;
};

}  // namespace game
