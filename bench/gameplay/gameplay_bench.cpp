// The gameplay scene's budgets:
//   - loading it (read, build, activate, navigation mesh) under 200 ms;
//   - one headless frame of level 8 with 10 customers walking under 0.5 ms (so headless
//     play of level 8 runs over 2,000 times real time);
//   - one save of the record (stored form, durable preference write) under 2 ms;
//   - the scene drawn in the window at 60 frames a second or more under Xvfb (each frame
//     under 16.7 ms), with every item bought and ten customers about, at the default
//     graphics quality (the argument: 3, four-sample anti-aliasing at full resolution).
// Each runs the game itself (cafe::GameApp) on a fresh data folder.
#include <benchmark/benchmark.h>

#include "bench/gameplay/bench_game.h"
#include "game/online/cloud_profile_manager.h"

using bench_game::activeCustomers;
using bench_game::Game;
using bench_game::kFrame;
using bench_game::tenCustomers;

static void BM_LoadGameplayScene(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    g.world().loadScene("GamePlay");  // pictures and sounds are cached from here on
    for (auto _ : state) {
        if (!g.world().loadScene("GamePlay"))
            state.SkipWithError(g.world().lastSceneError().c_str());
    }
}
BENCHMARK(BM_LoadGameplayScene)->Unit(benchmark::kMillisecond);

static void BM_Level8FrameWithTenCustomers(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    if (!g.playBusiness(8, tenCustomers(), 20)) return state.SkipWithError("no level director");
    if (activeCustomers() != 10) return state.SkipWithError("level 8 should have ten customers");
    for (auto _ : state)
        g.app->frame(kFrame);
    state.counters["customers"] = activeCustomers();
    state.counters["x_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level8FrameWithTenCustomers)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_SendGameData(benchmark::State& state) {
    Game g(false);
    if (!g.app) return state.SkipWithError(g.error.c_str());
    // A record of a player some way into the game.
    game::GameData& r = g.record();
    r.PlayerName = "Bench \"Player\"";
    r.GameObjects = tenCustomers();
    r.GameObjects.insert(r.GameObjects.end(), {"CCTV_1", "CCTV_2", "My", "Logo1", "X8"});
    r.FloorTexture.insert(r.FloorTexture.end(), {"Floor_Oak", "Floor_Marble"});
    r.Paintings = {"Painting1", "Painting3", "Painting6"};
    auto* cloud = game::CloudProfileManager::Instance.get();
    if (!cloud) return state.SkipWithError("no cloud profile manager");
    size_t logged = g.world().log().linesSince(0).size();
    for (auto _ : state)
        cloud->SendGameData();
    if (g.world().log().linesSince(logged).empty()) state.SkipWithError("nothing was saved");
}
BENCHMARK(BM_SendGameData)->Unit(benchmark::kMicrosecond);

static void BM_GameplayWindowFrame(benchmark::State& state) {
    Game g(true);
    if (!g.app) return state.SkipWithError(g.error.empty() ? "no display" : g.error.c_str());
    auto owned = tenCustomers();
    owned.insert(owned.end(), {"CCTV_1", "CCTV_2", "CCTV_3", "CCTV_4", "CCTV_5", "My", "Logo1"});
    g.record().Paintings = {"Painting1", "Painting2", "Painting3", "Painting4",
                            "Painting5", "Painting6", "Painting7"};
    g.record().Cars = {"X8", "HeatC11"};
    if (!g.playBusiness(9, owned, 10)) return state.SkipWithError("no level director");
    for (auto _ : state)
        g.app->frame(kFrame);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// One window per process: a second game window opened in the same process draws markedly
// slower, which would measure that and not the scene. Level 3 is the default quality.
BENCHMARK(BM_GameplayWindowFrame)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
