#pragma once
// The loading screen's percentage: a float in general format with up to seven significant
// digits and no trailing zeros ("55.55556", "50", "100"), then "%".
#include <string>

namespace game {

std::string percentText(float percent);

}  // namespace game
