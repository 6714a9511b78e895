#pragma once
// The stand-in advertising services as the game finds them in the world:
// world.get<services::ads::AdServices>(). One per run; it steps both services every frame
// in real time and says what the screen should show (the overlay state).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "services/ads/ad_runtime.h"
#include "services/ads/primary_network.h"
#include "services/ads/secondary_service.h"

namespace services::ads {

struct BannerState {
    std::string adUnitId;
    AdPosition position = AdPosition::Bottom;
};

// What the ads put on the screen right now.
struct OverlayState {
    std::vector<BannerState> banners;           // loaded, not hidden, oldest first
    std::optional<FullScreenState> fullScreen;  // the ad being shown
};

class AdServices : public engine::Subsystem {
  public:
    AdServices(engine::World& world, AdSettings settings = {});
    ~AdServices() override;

    PrimaryNetwork& primary() { return primary_; }
    SecondaryService& secondary() { return secondary_; }
    AdMode mode() const { return runtime_.mode(); }
    const AdSettings& settings() const { return runtime_.settings(); }

    // Scripted mode only (false otherwise): whether ads are ready, and how shown ads end from
    // now on.
    bool script(bool ready, std::optional<ShowResult> result) {
        return runtime_.script(ready, result);
    }
    bool scriptedReady() const { return runtime_.scriptedReady(); }
    ShowResult scriptedResult() const { return runtime_.scriptedResult(); }

    OverlayState overlay() const;
    // The placeholder's controls.
    void closeShownAd() { runtime_.close(); }
    void clickShownAd() { runtime_.click(); }

    void beginFrame() override;
    // Brings the placeholders in the window in line with the ads.
    void lateUpdate() override;

  private:
    engine::World& world_;
    AdRuntime runtime_;
    PrimaryNetwork primary_;
    SecondaryService secondary_;
    std::unique_ptr<class AdOverlay> overlayView_;
};

}  // namespace services::ads
