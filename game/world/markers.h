#pragma once
// Location markers that bob over the café, the cars and the level's goal. From its start each
// moves one coordinate of its local position back and forth for ever between where it was
// placed and an absolute end value, 0.6 s each way, with the default easing. A marker placed
// at its end value stays still.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

inline constexpr float kMarkerSecondsEachWay = 0.6f;

class BobbingMarker : public engine::Component {
  public:
    void start() override;

  protected:
    BobbingMarker(int axis, float end) : axis_(axis), end_(end) {}

  private:
    int axis_;   // 0 = x, 1 = y, 2 = z
    float end_;  // a local coordinate, not an offset
};

// Sways sideways over the café, toward local x = 12.
class CafeMarker : public BobbingMarker {
  public:
    CafeMarker() : BobbingMarker(0, 12.0f) {}
    static void describe(engine::TypeBuilder<CafeMarker>&) {}
};

// Bobs over a car, up to local y = 4.
class CarMarker : public BobbingMarker {
  public:
    CarMarker() : BobbingMarker(1, 4.0f) {}
    static void describe(engine::TypeBuilder<CarMarker>&) {}
};

// Bobs over the level's goal, up to local y = 1.
class Markers : public BobbingMarker {
  public:
    Markers() : BobbingMarker(1, 1.0f) {}
    static void describe(engine::TypeBuilder<Markers>&) {}
};

}  // namespace game
