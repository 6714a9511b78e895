#pragma once
// A game world over a fixture folder, the way the game makes one: the engine's and the game's
// types, physics (navigation when asked), silent stand-ins for the clip registry's sounds (so
// audio reports show what played), and the start-up scene loaded and stepped once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace testing_support {

struct GameWorldOptions {
    std::string assetsRoot;
    uint64_t seed = 1;
    bool navigation = false;
    bool echoLog = false;
    std::string boot = "Boot";
    // Clip names put at "audio/<name>.wav"; empty means the registry's thirteen.
    std::vector<std::string> clips;
};

// Registers the types into `registry` (which must outlive the world) and builds the world.
std::unique_ptr<engine::World> makeGameWorld(engine::Registry& registry,
                                             const GameWorldOptions& options);

}  // namespace testing_support
