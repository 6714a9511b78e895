// The café's door flow: level 8 with the most customers it allows (ten), the café open, for
// a number of game minutes (the first argument: 600, ten hours; 60 and 10 for quicker looks)
// at a frame rate (the second: players' machines differ, and each rate walks the crowd
// another way, so the ten hours run at three).
// Reported: the longest a customer went without getting nearer its next point along the
// shortest walk there (worst_stall_s, which must stay at or under 2 s), how many points and
// laps the slowest customer made (fewest_points, fewest_laps: every customer keeps walking
// its loop in and out of the café), and the largest gap between a customer's feet and the
// floor (worst_feet_m); long_waits counts the times a customer waited over a second. The
// ten hours take minutes each: --benchmark_filter=DoorFlowLevel8/600.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/gameplay/bench_game.h"
#include "tests/support/customer_flow.h"

using bench_game::Game;

static void BM_DoorFlowLevel8(benchmark::State& state) {
    for (auto _ : state) {
        Game g(false);
        if (!g.app) return state.SkipWithError(g.error.c_str());
        if (!g.playBusiness(8, bench_game::tenCustomers(), 2))
            return state.SkipWithError("no level director");
        testing_support::CustomerFlow flow(g.world());
        const double frame = 1.0 / static_cast<double>(state.range(1));
        long frames = state.range(0) * 60 * state.range(1);
        for (long i = 0; i < frames; ++i) {
            g.app->frame(frame);
            flow.sample(frame);
        }
        state.counters["customers"] = static_cast<double>(flow.walkers().size());
        state.counters["worst_stall_s"] = flow.worstStall();
        state.counters["fewest_points"] = flow.fewestReached();
        state.counters["fewest_laps"] = flow.fewestReached() / 8;  // eight points a lap
        state.counters["worst_feet_m"] = flow.worstFeet();
        state.counters["long_waits"] = flow.longWaits();
        if (const auto* w = flow.worstWalker())
            std::fprintf(stderr,
                         "door flow: worst stall %.2f s, until %.1f s, by %s at (%.2f, %.2f, "
                         "%.2f)\n",
                         w->worstStall, w->worstEnd, w->object ? w->object->path().c_str() : "?",
                         w->worstAt.x, w->worstAt.y, w->worstAt.z);
    }
}
BENCHMARK(BM_DoorFlowLevel8)
    ->Args({600, 60})
    ->Args({600, 50})
    ->Args({600, 75})
    ->Args({60, 60})
    ->Args({10, 60})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
