/*
 * Runs the game in a world stepped at a fixed 1/60 of a second and lets a test touch and read it
 * by object path. The constructor registers types, builds the world, installs engine, ads and
 * game, runs the caller's hooks and then loads the start-up scene, so the hooks' changes precede
 * the first frame. Path lookups go through at(), which fails the test for a missing object, and
 * its callers then return a neutral value.
 */
#include "tests/menus/menu_world.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/setup.h"
#include "engine/ui/event_system.h"
#include "game/game_setup.h"
#include "game/state/game_manager.h"

namespace menutest {

MenuWorld::MenuWorld(const Options& o) : registry(std::make_unique<engine::Registry>()) {
    engine::registerEngineTypes(*registry);
    game::registerGameTypes(*registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = o.assets.empty() ? std::string(CAFE_SOURCE_DIR) + "/assets" : o.assets;
    cfg.echoLog = false;
    cfg.seed = o.seed;
    world = std::make_unique<engine::World>(*registry, cfg);
    engine::installEngine(*world);
    if (auto* in = world->get<engine::Input>()) in->setScreenSize({1280, 720});
    services::ads::AdSettings s;
    s.mode = o.ads;
    s.loadSeconds = 1;
    s.interstitialSeconds = 2;
    s.rewardedSeconds = 3;
    ads = &world->install<services::ads::AdServices>(*world, s);
    game::installGame(*world);
    if (o.prefs) o.prefs(world->prefs());
    if (o.record) {
        std::string err;
        auto rec = world->assets().load<game::GameData>(game::kStartingRecordPath, &err);
        EXPECT_TRUE(rec) << err;
        if (rec) o.record(*rec);
    }
    // Fatal ASSERT macros can't be used in a constructor, so a failed load is recorded with its
    // reason and construction carries on.
    EXPECT_TRUE(world->loadScene(game::kStartupScene)) << world->lastSceneError();
    frames(2);  // the start-up scene's frame, then the menu's first one
}

// Members die in reverse order of declaration, so the world goes before the registry it was built
// on.
MenuWorld::~MenuWorld() = default;

void MenuWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60);
}

void MenuWorld::seconds(double s) {
    // Rounds to the nearest whole frame: 0.02 s gives 1.2 + 0.5, cut to 1 frame.
    frames(static_cast<int>(s * 60 + 0.5));
}

std::string MenuWorld::tap(const std::string& path) {
    engine::GameObject* o = at(path);
    auto* es = world->get<engine::EventSystem>();
    if (!o || !es) return "";
    // The touch lands on a screen point, so an element covering that centre can take it instead.
    return es->tap(es->screenCenterOf(*o));
}

engine::GameObject* MenuWorld::at(const std::string& path) const {
    engine::GameObject* o = world->findByPath(path);
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o;
}

bool MenuWorld::active(const std::string& path) const {
    engine::GameObject* o = at(path);
    return o && o->activeInHierarchy();
}

game::GameData& MenuWorld::record() const {
    return *game::GameManager::instance->Gdata;
}

std::vector<std::string> MenuWorld::audio() const {
    std::vector<std::string> out;
    if (auto* a = world->get<engine::AudioSystem>())
        for (const auto& e : a->events())
            out.push_back(e.source + " " + e.op + " " + e.clip);
    return out;
}

}  // namespace menutest
