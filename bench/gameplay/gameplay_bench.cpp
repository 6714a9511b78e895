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

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/cafe/game_app.h"
#include "engine/core/application.h"
#include "game/gameplay/game_play_handler.h"
#include "game/online/cloud_profile_manager.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Game {
    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
    std::string error;

    explicit Game(bool window) {
        if (window) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!std::getenv("DISPLAY")) return;  // the window benchmark wants a display
        }
        cafe::Options o;
        o.headless = !window;
        o.dataDir = data.path();
        o.assetsDir = CAFE_ASSETS_DIR;
        o.seed = 1;
        o.seedGiven = true;
        o.ads = "none";
        app = cafe::GameApp::create(o, "bench_gameplay", error);
        if (!app && error.empty()) error = "the game did not start";
    }
    engine::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(kFrame);
    }
    game::GameData& record() { return *game::GameManager::instance->Gdata; }

    // The café with `owned` bought (PCs and consoles bring one customer each), at `level`,
    // the opening skipped, the café open and its customers under way for `warm` seconds.
    bool playBusiness(int level, std::vector<std::string> owned, double warm) {
        record().GameObjects = std::move(owned);
        game::GameManager::instance->Level = level;
        game::GameManager::instance->ChangeScene("GamePlay");
        frames(2);
        auto* director = game::GamePlayHandler::instance.get();
        if (!director) return false;
        director->SkipStartCutCam();
        director->CafeIsOpen = true;
        frames(static_cast<int>(warm * 60));
        return true;
    }
};

std::vector<std::string> tenCustomers() {
    std::vector<std::string> owned;
    for (int i = 1; i <= 5; ++i) {
        owned.push_back("PC_" + std::to_string(i));
        owned.push_back("Gaming_Consoles_" + std::to_string(i));
    }
    return owned;
}

int activeCustomers() {
    int n = 0;
    for (const auto& c : game::GamePlayHandler::instance->Customer)
        n += c && c->activeInHierarchy();
    return n;
}

}  // namespace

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
