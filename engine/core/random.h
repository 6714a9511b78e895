#pragma once
// Seeded random numbers: the same seed replays the same game.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 0x5eedcafe) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // An integer from min up to but not including max; min when max <= min.
    int range(int min, int max);
    // A float from min to max (both included).
    float range(float min, float max);
    float value();  // [0, 1]

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
