#pragma once
// What the ads put in the window: a strip for each banner at its position and, while an
// ad is shown, a full-screen placeholder with its countdown and a close control. Built from
// engine UI components on a persistent canvas drawn above everything the game shows, and
// brought in line with the services' state once a frame.
#include "engine/core/ref.h"
#include "services/ads/ad_services.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace services::ads {

class AdOverlay {
  public:
    // Drawn above every game canvas.
    static constexpr int kSortingOrder = 30000;
    // One banner strip for each AdPosition.
    static constexpr int kPositions = static_cast<int>(AdPosition::TopRight) + 1;

    explicit AdOverlay(engine::World& world) : world_(world) {}
    // Shows `state`; `services` takes the close and follow-the-ad controls. Does nothing in
    // a world without the UI component types.
    void sync(const OverlayState& state, AdServices& services);

  private:
    bool build(AdServices& services);
    engine::World& world_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> banners_[kPositions];
    engine::Ref<engine::GameObject> fullScreen_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Text> closeLabel_;
};

}  // namespace services::ads
