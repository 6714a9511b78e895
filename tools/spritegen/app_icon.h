#pragma once
// The game's icon for desktops and launchers, at the sizes icon themes ask for.
#include <vector>

#include "tools/spritegen/sprites.h"

namespace spritegen {

// One sprite per size, named "gaming-cafe-<size>".
std::vector<Sprite> appIcons();

}  // namespace spritegen
