/*
 * Ties the ads to the engine's frame: beginFrame() advances the runtime by real time, and
 * lateUpdate() passes the overlay view a fresh snapshot of visible banners and the shown ad.
 */
#include "services/ads/ad_services.h"

#include "services/ads/ad_overlay.h"

namespace services::ads {

AdServices::AdServices(engine::World& world, AdSettings settings)
    : world_(world),
      runtime_(std::move(settings)),
      primary_(runtime_),
      secondary_(runtime_),
      overlayView_(std::make_unique<AdOverlay>(world)) {}

// Defined here, where AdOverlay is complete, as unique_ptr needs to delete it.
AdServices::~AdServices() = default;

OverlayState AdServices::overlay() const {
    OverlayState o;
    for (const auto& b : primary_.banners())
        if (b->isVisible()) o.banners.push_back({b->adUnitId(), b->position()});
    o.fullScreen = runtime_.fullScreen();
    return o;
}

void AdServices::beginFrame() {
    runtime_.step(world_.time().realDeltaNanos());
}

void AdServices::lateUpdate() {
    overlayView_->sync(overlay(), *this);
}

}  // namespace services::ads
