#pragma once
#include "engine/core/type_registry.h"

namespace game {

// The door zones (DoorZone and its nine members), ImageFadeBlack, EnterEditMode and the
// markers CafeMarker, CarMarker and Markers.
void registerWorldTypes(engine::Registry& registry);

}  // namespace game
