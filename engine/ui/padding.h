#pragma once
// Distances in from the four edges of a rectangle (reference units, or sprite pixels for
// sliced images). Authored as {"left": 8, "right": 8, "top": 4, "bottom": 4}.
#include "engine/core/codec.h"

namespace engine {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void describe(RecordBuilder<Padding>& b) {
        b.field("left", &Padding::left)
            .field("right", &Padding::right)
            .field("top", &Padding::top)
            .field("bottom", &Padding::bottom);
    }
};

}  // namespace engine
