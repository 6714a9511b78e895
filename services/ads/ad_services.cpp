#include "services/ads/ad_services.h"

namespace services::ads {

AdServices::AdServices(engine::World& world, AdSettings settings)
    : world_(world), runtime_(std::move(settings)), primary_(runtime_), secondary_(runtime_) {}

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

}  // namespace services::ads
