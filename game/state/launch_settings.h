#pragma once
// How this run was started: which back-end, time endpoint and advertising behaviour to use.
// The app installs it; game services read it.
#include <string>

#include "engine/core/world.h"

namespace game {

struct LaunchSettings : engine::Subsystem {
    std::string backend = "embedded";  // "off", "embedded" or a base URL
    std::string timeUrl;               // empty: the back-end's own time endpoint
    std::string backendTimeUrl;        // the back-end's time endpoint; empty when offline
    bool lockstep = false;             // network answers come in the frame after the request
    std::string ads = "ready";         // "none", "ready" or "scripted"
    bool headless = false;
};

}  // namespace game
