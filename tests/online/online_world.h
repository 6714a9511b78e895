#pragma once
// A world for the online tests: the small menu of fixtures/scenes/MainMenu.json over a
// scripted server clock, and, when asked, a back-end client on a real server.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "game/state/game_data.h"

namespace onlinetest {

// The time endpoint as the tests script it: each GET is answered at the next poll with
// `date` "/" `time`, or `body` when set, or a failure when unreachable.
class ScriptedClock : public engine::HttpClient {
  public:
    std::string date = "2026-12-23";
    std::string time = "10:00:00";
    std::optional<std::string> body;
    bool reachable = true;
    int requests = 0;

    void get(const std::string& url, Done done) override;
    void poll() override;

  private:
    std::vector<Done> pending_;
};

struct OnlineWorld {
    struct Options {
        std::string dataDir;     // empty: preferences in memory only
        std::string backendUrl;  // empty: no back-end client at all
        std::function<void(engine::Preferences&)> prefs;
        uint64_t seed = 1;
    };
    OnlineWorld() : OnlineWorld(Options{}) {}
    explicit OnlineWorld(const Options& o);
    ~OnlineWorld();

    // Loads the fixture menu; `before` runs on the loaded scene before its first frame.
    void loadMenu(const std::function<void(OnlineWorld&)>& before = {});
    void frames(int n);
    void seconds(double s);
    engine::GameObject* at(const std::string& path) const;
    template <class T>
    T* find() const {
        return world->findComponent<T>(true);
    }
    game::GameData& record() const;
    bool logged(const std::string& line) const { return world->log().contains(line); }
    size_t count(const std::string& line) const { return world->log().count(line); }
    std::vector<std::string> logSince(size_t index) const;

    std::unique_ptr<engine::Registry> registry;
    std::unique_ptr<engine::World> world;
    ScriptedClock* clock = nullptr;
};

}  // namespace onlinetest
