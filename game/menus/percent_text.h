#pragma once
// The loading screen's percentage: a float in general format with up to seven significant
// digits and no trailing zeros ("55.55556", "50", "100"), then "%".
#include <string>

namespace game {

std::string percentText(float percent);

// The loading label for a background load's progress: loading is complete at 0.9 (only
// activation is left), so 0.45 reads "50%" and 0.9 or more "100%".
std::string loadingPercent(float loadProgress);

}  // namespace game
