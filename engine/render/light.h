#pragma once
// The scene's sun: one directional light shining along its object's forward axis. When a
// scene has several, the first one switched on is used. Ambient light and fog live in
// RenderSettings.
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace engine {

class Light : public Component {
  public:
    Color color = Color::white();
    float intensity = 1;

    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Light>& t);
};

// Ambient light (the sky's; the ground bounces a dimmer, warmer share), distance fog and
// exposure for a scene: put one on any object. Without one the
// defaults below apply. The graphics quality level scales the fog distances.
class RenderSettings : public Component {
  public:
    Color ambientLight{0.42f, 0.44f, 0.50f, 1};
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.86f, 1};
    float fogStartDistance = 40;
    float fogEndDistance = 160;
    // Scales the light before the tone curve: above 1 brighter, below darker.
    float exposure = 1.0f;

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace engine
