#pragma once
// Easing curves (Robert Penner's equations), t and the result on a 0-1 scale.

namespace engine {

enum class Ease {
    Linear,
    OutQuad,  // the default: quick start, gentle arrival
    InQuad,
    InOutQuad,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InOutSine,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

float evaluate(Ease ease, float t);

}  // namespace engine
