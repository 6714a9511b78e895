/*
 * Builds a world that the online tests step by hand, with the time endpoint replaced by a scripted
 * client. Requests are queued by get() and answered in poll(), so an answer reflects the script as
 * it stands at the poll, not at the request. Preferences are filled in the constructor, the scene
 * comes with loadMenu(), and time passes only through frames() and seconds().
 */
#include "tests/online/online_world.h"

#include <gtest/gtest.h>

#include "engine/setup.h"
#include "game/game_setup.h"
#include "game/state/game_manager.h"
#include "services/backend/backend_service.h"
#include "services/backend/http_backend.h"

namespace onlinetest {

void ScriptedClock::get(const std::string&, Done done) {
    ++requests;
    pending_.push_back(std::move(done));
}

void ScriptedClock::poll() {
    // The queue is emptied before any callback runs, so a request made inside a callback waits for
    // the next poll and doesn't disturb this loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& done : pending) {
        engine::HttpResponse r;
        if (reachable) {
            r.status = 200;
            r.body = body ? *body : date + "/" + time;
        } else {
            r.error = "Couldn't connect to server";
        }
        if (done) done(r);
    }
}

OnlineWorld::OnlineWorld(const Options& o) : registry(std::make_unique<engine::Registry>()) {
    engine::registerEngineTypes(*registry);
    game::registerGameTypes(*registry);
    engine::WorldConfig cfg;
    cfg.assetsRoot = CAFE_SOURCE_DIR "/tests/online/fixtures";
    cfg.dataDir = o.dataDir;
    cfg.echoLog = false;
    cfg.seed = o.seed;
    world = std::make_unique<engine::World>(*registry, cfg);
    auto scripted = std::make_unique<ScriptedClock>();
    // The world takes ownership on the next line, so this plain pointer is kept for the tests to
    // script the clock.
    clock = scripted.get();
    world->install<engine::Http>(std::move(scripted));
    if (!o.backendUrl.empty())
        world->install<services::backend::BackendService>(
            std::make_unique<services::backend::HttpBackend>(
                services::backend::HttpBackendOptions{o.backendUrl, /*lockstep=*/true}));
    engine::installEngine(*world);
    game::installGame(*world);
    if (o.prefs) o.prefs(world->prefs());
}

OnlineWorld::~OnlineWorld() = default;

void OnlineWorld::loadMenu(const std::function<void(OnlineWorld&)>& before) {
    ASSERT_TRUE(world->loadScene("MainMenu")) << world->lastSceneError();
    if (before) before(*this);
}

void OnlineWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        world->step(1.0 / 60);
}

void OnlineWorld::seconds(double s) {
    // Rounds to the nearest frame, so 0.1 gives 6 and a product just under a whole number loses no
    // frame.
    frames(static_cast<int>(s * 60 + 0.5));
}

engine::GameObject* OnlineWorld::at(const std::string& path) const {
    engine::GameObject* o = world->findByPath(path);
    // A missing object fails the test but doesn't stop it, and the caller gets null.
    EXPECT_NE(o, nullptr) << "no object " << path;
    return o;
}

game::GameData& OnlineWorld::record() const {
    return *game::GameManager::instance->Gdata;
}

std::vector<std::string> OnlineWorld::logSince(size_t index) const {
    std::vector<std::string> out;
    for (const auto& l : world->log().linesSince(index))
        out.push_back(l.text);
    return out;
}

}  // namespace onlinetest
