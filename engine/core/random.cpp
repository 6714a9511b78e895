#include "engine/core/random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Our own mapping, so a seed gives the same numbers with any standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = gen_();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>((gen_() >> 11) * (1.0 / 9007199254740991.0));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
