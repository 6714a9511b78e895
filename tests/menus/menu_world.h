#pragma once
// The game's real start-up and menu scenes in a headless world, over scripted ad services,
// with taps delivered through the UI event system as a player's would be.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/state/game_data.h"
#include "services/ads/ad_services.h"

namespace menutest {

struct MenuWorld {
    struct Options {
        services::ads::AdMode ads = services::ads::AdMode::Scripted;
        std::string assets;  // empty: the game's own assets folder
        std::function<void(engine::Preferences&)> prefs;
        std::function<void(game::GameData&)> record;
        uint64_t seed = 1;
    };
    MenuWorld() : MenuWorld(Options{}) {}
    explicit MenuWorld(const Options& o);
    ~MenuWorld();

    void frames(int n);
    void seconds(double s);
    // A touch on the centre of the element; the path of what took it ("" for nothing).
    std::string tap(const std::string& path);

    engine::GameObject* at(const std::string& path) const;  // fails the test when missing
    template <class T>
    T* get(const std::string& path) const {
        engine::GameObject* o = at(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    bool active(const std::string& path) const;  // active in the hierarchy
    game::GameData& record() const;
    std::string scene() const { return world->activeSceneName(); }
    // Audio journal entries "source op clip" since the start.
    std::vector<std::string> audio() const;
    bool logged(const std::string& line) const { return world->log().contains(line); }

    std::unique_ptr<engine::Registry> registry;
    std::unique_ptr<engine::World> world;
    services::ads::AdServices* ads = nullptr;
};

}  // namespace menutest
