#pragma once
// The walk command: the character walks to a world object the way a player does it on the
// phone, with one finger on the walking stick and one dragging the look area, following a
// path planned on the navigation mesh, and ends turned so that the interaction ray hits the
// object; a place or a volume (no solid collider: a point, a garbage piece, a door zone) is
// walked onto. It never moves the character itself: when the input does not get it there (a
// closed door, something in the way, the controls taken away), it says so.
#include "engine/core/value.h"

namespace cafe {

struct DriverContext;

engine::Value walkTo(DriverContext& ctx, const engine::Value& in);

}  // namespace cafe
