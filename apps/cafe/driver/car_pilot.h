#pragma once
// The drive command: the car being driven goes to a world object along the roads, driven with
// the car's own controls as a player at the keyboard drives it (accelerate, steer, brake,
// reverse), and ends stopped near the object. It never moves the car itself: when the
// controls do not get it there (something in the way, the car on its side), it says so.
#include "engine/core/value.h"

namespace cafe {

struct DriverContext;

engine::Value driveTo(DriverContext& ctx, const engine::Value& in);

}  // namespace cafe
