#pragma once
#include "engine/core/type_registry.h"

namespace game {

// GetTextures, TouchToGetTexture.
void registerCustomiseTypes(engine::Registry& registry);

}  // namespace game
