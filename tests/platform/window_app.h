#pragma once
// The game in a real window (SDL's offscreen driver when there is no display), scripted:
// frames are stepped by the test, over an assets folder the test may have written into.
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/cafe/game_app.h"

namespace platform_tests {

inline std::unique_ptr<cafe::GameApp> startWindowed(const std::string& assets,
                                                    const std::string& data, std::string& error) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cafe::Options o;
    o.headless = false;
    o.script = "-";
    o.assetsDir = assets;
    o.dataDir = data;
    o.seedGiven = true;
    o.seed = 1;
    return cafe::GameApp::create(o, "cafe", error);
}

}  // namespace platform_tests
