#pragma once
// The game itself (cafe::GameApp) on a fresh data folder, headless or in a window, for the
// gameplay and baseline benchmarks.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/cafe/game_app.h"
#include "engine/core/application.h"
#include "game/gameplay/game_play_handler.h"
#include "game/state/game_manager.h"
#include "tests/support/test_world.h"

namespace bench_game {

inline constexpr double kFrame = 1.0 / 60.0;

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

// Every PC and console bought: the most customers the café draws.
inline std::vector<std::string> tenCustomers() {
    std::vector<std::string> owned;
    for (int i = 1; i <= 5; ++i) {
        owned.push_back("PC_" + std::to_string(i));
        owned.push_back("Gaming_Consoles_" + std::to_string(i));
    }
    return owned;
}

inline int activeCustomers() {
    int n = 0;
    for (const auto& c : game::GamePlayHandler::instance->Customer)
        n += c && c->activeInHierarchy();
    return n;
}

}  // namespace bench_game
