#include "game/menus/percent_text.h"

#include <cstdio>

namespace game {

std::string percentText(float percent) {
    char buf[32];
    // The C library's default locale: the decimal point is always '.'.
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(percent));
    return buf;
}

}  // namespace game
