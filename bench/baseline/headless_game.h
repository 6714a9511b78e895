#pragma once
// The game itself (cafe::GameApp) running headless on a fresh data folder, for the benchmarks
// of this folder, with the set-ups they share.
#include <memory>
#include <string>
#include <vector>

#include "apps/cafe/game_app.h"
#include "game/gameplay/game_play_handler.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace bench_headless {

inline constexpr double kFrame = 1.0 / 60.0;

struct Game {
    testing_support::TempDir data;
    std::unique_ptr<cafe::GameApp> app;
    std::string error;

    Game() {
        cafe::Options o;
        o.headless = true;
        o.dataDir = data.path();
        o.assetsDir = CAFE_ASSETS_DIR;
        o.seed = 1;
        o.seedGiven = true;
        o.ads = "none";
        app = cafe::GameApp::create(o, "bench_headless", error);
        if (!app && error.empty()) error = "the game did not start";
    }
    engine::World& world() { return app->world(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            app->frame(kFrame);
    }
    // `level` with `owned` bought (PCs and consoles bring one customer each from level 8 on),
    // the opening skipped, the café open and everything under way for `warm` seconds.
    bool play(int level, std::vector<std::string> owned, double warm) {
        game::GameManager::instance->Gdata->GameObjects = std::move(owned);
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

// Every PC and console: the most customers the café allows (ten).
inline std::vector<std::string> tenCustomers() {
    std::vector<std::string> owned;
    for (int i = 1; i <= 5; ++i) {
        owned.push_back("PC_" + std::to_string(i));
        owned.push_back("Gaming_Consoles_" + std::to_string(i));
    }
    return owned;
}

}  // namespace bench_headless
