/*
 * Fetches the server's "date/time" text over HTTP and keeps its two pieces for callers to read
 * later. awake picks the address, start launches the first fetch, and getTime runs as a routine
 * that waits across frames until the HTTP callback has filled a shared Fetch. Until an answer with
 * both pieces has come, the getters give 0 and an empty string.
 */
#include "game/online/online_time_manager.h"

#include <vector>

#include "engine/core/world.h"
#include "engine/net/http_client.h"
#include "game/online/time_text.h"
#include "game/state/launch_settings.h"

namespace game {

void OnlineTimeManager::awake() {
    if (!sharedInstance) {
        sharedInstance = this;
    } else if (sharedInstance.get() != this) {
        world().destroy(&gameObject());
    }
    world().markPersistent(&gameObject());
    if (auto* launch = world().get<LaunchSettings>()) {
        // A run names its clock: --time-url, or the back-end's own (none when offline).
        _url = !launch->timeUrl.empty() ? launch->timeUrl : launch->backendTimeUrl;
    }
}

void OnlineTimeManager::start() {
    if (sharedInstance.get() != this) return;  // a duplicate on its way out
    world().log().info("TimeManager script is Ready.");
    StartFetch();
}

void OnlineTimeManager::StartFetch() {
    startRoutine(getTime());
}

void OnlineTimeManager::onDestroy() {
    // A duplicate being destroyed must leave the slot alone, or the live instance could no longer
    // be reached.
    if (sharedInstance.get() == this) sharedInstance.reset();
}

namespace {

// Held by both the routine and the HTTP callback, so an answer that arrives after the routine has
// ended still has somewhere to write.
struct Fetch {
    bool done = false;
    engine::HttpResponse response;
};

}  // namespace

engine::Routine OnlineTimeManager::getTime(std::shared_ptr<bool> fresh) {
    engine::Ref<OnlineTimeManager> self(this);
    engine::World& w = world();
    w.log().info("connecting to php");
    auto fetch = std::make_shared<Fetch>();
    if (auto* http = w.get<engine::Http>()) {
        http->client().get(_url, [fetch](const engine::HttpResponse& r) {
            fetch->response = r;
            fetch->done = true;
        });
    } else {
        fetch->response.error = "this run has no HTTP client";
        // With no client the wait ends at once, and the error takes the same path as a failed
        // request.
        fetch->done = true;
    }
    // The condition holds a plain pointer: a temporary with a non-trivial destructor inside
    // a co_await is destroyed twice by this compiler (g++ 12).
    Fetch* pending = fetch.get();
    co_await engine::WaitUntil{[pending] { return pending->done; }};
    // The component may have been destroyed during the wait, so its members are touched only while
    // the Ref still holds.
    if (!self) co_return;

    const engine::HttpResponse& r = fetch->response;
    w.log().info(r.succeeded() ? "got the php information" : "Error");
    _timeData = r.body;
    std::vector<std::string> pieces = splitAt(r.body, '/');
    w.log().info("The date is : " + pieces[0]);
    // splitAt gives at least one piece, so only the second needs checking. An answer without '/'
    // leaves the earlier date and time, and `fresh`, as they were.
    if (pieces.size() < 2) co_return;
    w.log().info("The time is : " + pieces[1]);
    _currentDate = pieces[0];
    _currentTime = pieces[1];
    // Stricter than storing the texts: "2020-05-14/13:05:09" from a successful response gives
    // true, "2020-05-14/25:00:00" false.
    if (fresh)
        *fresh = r.succeeded() && dateNumber(pieces[0]).has_value() &&
                 secondsOfDay(pieces[1]).has_value();
}

int OnlineTimeManager::getCurrentDateNow() const {
    return _currentDate ? dateNumber(*_currentDate).value_or(0) : 0;
}

std::string OnlineTimeManager::getCurrentTimeNow() const {
    return _currentTime.value_or(std::string());
}

void OnlineTimeManager::describe(engine::TypeBuilder<OnlineTimeManager>& t) {
    t.field("_url", &OnlineTimeManager::_url)
        .field("_timeData", &OnlineTimeManager::_timeData)
        .field("_currentTime", &OnlineTimeManager::_currentTime)
        .field("_currentDate", &OnlineTimeManager::_currentDate)
        .op("getTime", &OnlineTimeManager::StartFetch)
        .statics("sharedInstance", [] { return sharedInstance; });
}

}  // namespace game
