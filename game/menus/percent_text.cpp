#include "game/menus/percent_text.h"

#include <algorithm>
#include <cstdio>

namespace game {

std::string percentText(float percent) {
    char buf[32];
    // The C library's default locale: the decimal point is always '.'.
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(percent));
    return buf;
}

std::string loadingPercent(float loadProgress) {
    float p = std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
    return percentText(p * 100);
}

}  // namespace game
