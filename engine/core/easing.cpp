/*
 * Maps a 0-1 progress value to an eased one: evaluate settles the two ends itself, then picks a
 * formula. The bounce cases are built from outBounce by mirroring and halving.
 */
#include "engine/core/easing.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. At t = 1/d the first gives 7.5625 / 2.75² = 1, and the
// second starts from 0.25 + 0.75 = 1, so there is no jump.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InBack:
            // Dips below zero before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
            // -0.088, so callers must accept results outside 0-1.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            const float s = kBack * 1.525f;
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InOutSine:
            return -(std::cos(3.14159265f * t) - 1) / 2;
    }
    return t;
}

}  // namespace engine
