// Headless frames of every level at its busiest and of the main menu, and the memory of ten
// game hours of level 8. Each level runs with every PC and console bought (from level 8 on,
// ten customers in the open café), its opening skipped, warmed up for 5 s, then one game
// minute of frames is timed (levels 0 to 7 have clocks that would end them later on).
// x_real_time is game time over processor time; the budget is 600 or more for every level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

#include "bench/gameplay/bench_game.h"

using bench_game::Game;
using bench_game::kFrame;

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void timeFrames(benchmark::State& state, Game& g) {
    double spent = 0;
    for (auto _ : state) {
        double t0 = threadSeconds();
        g.app->frame(kFrame);
        spent += threadSeconds() - t0;
        state.SetIterationTime(threadSeconds() - t0);
    }
    state.counters["x_real_time"] = static_cast<double>(state.iterations()) * kFrame / spent;
}

}  // namespace

static void BM_HeadlessLevel(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    if (!g.playBusiness(static_cast<int>(state.range(0)), bench_game::tenCustomers(), 5))
        return state.SkipWithError("no level director");
    timeFrames(state, g);
}
BENCHMARK(BM_HeadlessLevel)
    ->DenseRange(0, 9)
    ->Iterations(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

static void BM_HeadlessMainMenu(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    g.frames(300);
    timeFrames(state, g);
}
BENCHMARK(BM_HeadlessMainMenu)->Iterations(3600)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Resident memory over `hours` game hours of level 8 with ten customers: it must stay flat
// (within 2 MB from the first hour to the last). Each hour's figure goes to stderr; the
// highest can stand above both ends while the log's capture fills to its limit.
static void BM_Level8MemoryOverGameHours(benchmark::State& state) {
    for (auto _ : state) {
        Game g(false);
        if (!g.app) return state.SkipWithError(g.error.c_str());
        if (!g.playBusiness(8, bench_game::tenCustomers(), 5))
            return state.SkipWithError("no level director");
        const int hour = static_cast<int>(3600 / kFrame);
        g.frames(hour);
        double start = residentMegabytes();
        double high = start;
        for (int h = 1; h < state.range(0); ++h) {
            g.frames(hour);
            high = std::max(high, residentMegabytes());
            std::fprintf(stderr, "hour %d: %.2f MB resident, %zu log lines\n", h + 1,
                         residentMegabytes(), g.world().log().size());
        }
        state.counters["rss_after_1h_mb"] = start;
        state.counters["rss_at_end_mb"] = residentMegabytes();
        state.counters["change_mb"] = residentMegabytes() - start;
        state.counters["highest_above_mb"] = high - start;
    }
}
BENCHMARK(BM_Level8MemoryOverGameHours)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);
