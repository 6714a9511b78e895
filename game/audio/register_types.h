#pragma once
// The audio part of the game: the sound manager and the clip registry.
#include "engine/core/type_registry.h"

namespace game {

void registerAudioTypes(engine::Registry& registry);

}  // namespace game
