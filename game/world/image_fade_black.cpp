/*
 * Fades the image's colour in place each frame and resets it on disable.
 */
#include "game/world/image_fade_black.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {
constexpr float kAlphaTarget = 255.0f;
}

void ImageFadeBlack::update(float dt) {
    auto* image = gameObject().getComponent<engine::Graphic>();
    if (!image) return;
    // Capped at 1 so a long frame cannot overshoot: at 1.5, a red of 1 would become -0.5.
    const float t = engine::clamp01(dt);
    engine::Color& c = image->color;
    c.r += (0 - c.r) * t;
    c.g += (0 - c.g) * t;
    c.b += (0 - c.b) * t;
    // From alpha 0, a 1/60 s frame gives 4.25, cut to 1.
    c.a = std::min(1.0f, c.a + (kAlphaTarget - c.a) * t);
}

void ImageFadeBlack::onDisable() {
    if (auto* image = gameObject().getComponent<engine::Graphic>())
        image->color = engine::Color::white();
}

void ImageFadeBlack::describe(engine::TypeBuilder<ImageFadeBlack>&) {}

}  // namespace game
