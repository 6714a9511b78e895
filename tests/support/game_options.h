#pragma once
// The command line of a headless game that tests start in-process: the source tree's
// assets, a data folder of the test's own and a fixed seed, so runs repeat.
#include <cstdint>
#include <string>

#include "apps/cafe/options.h"

namespace testing_support {

inline cafe::Options headlessGameOptions(const std::string& dataDir, uint64_t seed) {
    cafe::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.assetsDir = std::string(CAFE_SOURCE_DIR) + "/assets";
    o.seed = seed;
    o.seedGiven = true;
    return o;
}

}  // namespace testing_support
