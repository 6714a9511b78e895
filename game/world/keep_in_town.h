#pragma once
// The town's safety net. The town's edge (hedges and barriers) keeps walkers and cars in;
// should anything still fall below the ground (a glitch through a floor), it is put back on
// the nearest road (cars) or road or pavement (walkers, customers), with one log line. A car
// that came to rest on its side or roof is set back on its wheels where it lies, facing the
// way it faced, after `RightingDelay` seconds: players expect to drive on, and getting out of
// a car on its side would put the driver inside the ground.
//
// It watches every dynamic body, walking character and navigation agent of the scene as it
// starts (switched on or not), a few times a second.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace game {

class KeepInTown : public engine::Component {
  public:
    // Flat boxes (scaled cubes, possibly turned about the vertical) whose tops are the places
    // to put things back on.
    std::vector<engine::Ref<engine::GameObject>> Roads;
    std::vector<engine::Ref<engine::GameObject>> Pavements;
    float LowestY = -3.0f;       // below this a thing has fallen out of the town
    float RightingDelay = 2.0f;  // seconds a car lies still on its side before it is righted

    void start() override;
    void update(float dt) override;

    static void describe(engine::TypeBuilder<KeepInTown>& t);

  private:
    struct Watched {
        engine::Ref<engine::GameObject> object;
        enum class Kind { Car, Walker, Agent } kind;
        float tippedFor = 0;  // cars: seconds lying still on the side or roof
    };
    void putBack(Watched& w);
    void rightIfTipped(Watched& w, float dt);
    // The nearest point of the tops of `surfaces` to `p` seen from above, and its surface.
    bool nearestTop(const std::vector<engine::Ref<engine::GameObject>>& surfaces, engine::Vec3 p,
                    engine::Vec3& at, std::string& name) const;

    std::vector<Watched> watched_;
    float sinceCheck_ = 0;
};

}  // namespace game
