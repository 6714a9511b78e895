#pragma once
// Steps the stand-in ad services frame by frame (1/60 s of real time), as the game does.
#include "services/ads/ad_runtime.h"
#include "services/ads/primary_network.h"
#include "services/ads/secondary_service.h"

namespace adtest {

using namespace services::ads;

inline AdSettings settings(AdMode mode) {
    AdSettings s;
    s.mode = mode;
    s.loadSeconds = 2;
    s.interstitialSeconds = 5;
    s.rewardedSeconds = 10;
    return s;
}

struct Ads {
    explicit Ads(AdMode mode) : runtime(settings(mode)), primary(runtime), secondary(runtime) {}
    static constexpr Nanos kFrame = 16'666'667;
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            runtime.step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    AdRuntime runtime;
    PrimaryNetwork primary;
    SecondaryService secondary;
};

}  // namespace adtest
