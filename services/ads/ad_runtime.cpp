/*
 * Advances loads and the single shown ad from step(). Requests only record something: show() fills
 * the slot, close() sets a flag, click() queues a call and startLoading() lists the object. Their
 * handlers therefore run from a step, not inside the request.
 */
#include "services/ads/ad_runtime.h"

#include <algorithm>
#include <cmath>

namespace services::ads {

// Zero and negative lengths become 0, which counts as already run out; 2.5 becomes 2,500,000,000.
Nanos secondsToNanos(double s) {
    return s <= 0 ? 0 : static_cast<Nanos>(std::llround(s * 1e9));
}

const char* adModeName(AdMode m) {
    switch (m) {
        case AdMode::None:
            return "none";
        case AdMode::Ready:
            return "ready";
        case AdMode::Scripted:
            return "scripted";
    }
    return "?";
}

// Accepts exactly the names adModeName() gives for the enumerators, case included.
std::optional<AdMode> parseAdMode(std::string_view text) {
    if (text == "none") return AdMode::None;
    if (text == "ready") return AdMode::Ready;
    if (text == "scripted") return AdMode::Scripted;
    return std::nullopt;
}

const char* showResultName(ShowResult r) {
    switch (r) {
        case ShowResult::Finished:
            return "finished";
        case ShowResult::Skipped:
            return "skipped";
        case ShowResult::Failed:
            return "failed";
    }
    return "?";
}

std::optional<ShowResult> parseShowResult(std::string_view text) {
    if (text == "finished") return ShowResult::Finished;
    if (text == "skipped") return ShowResult::Skipped;
    if (text == "failed") return ShowResult::Failed;
    return std::nullopt;
}

// The object must already be owned by a shared_ptr, or shared_from_this() throws. Calling this
// during a load restarts its full wait.
void Loadable::startLoading(bool validUnit) {
    state_ = State::Loading;
    validUnit_ = validUnit;
    remaining_ = secondsToNanos(runtime_.settings().loadSeconds);
    runtime_.track(shared_from_this());
}

AdRuntime::AdRuntime(AdSettings settings) : settings_(std::move(settings)) {}

// Without a result the earlier one stays. show() copies the result, so an ad already in the slot
// keeps its own.
bool AdRuntime::script(bool ready, std::optional<ShowResult> result) {
    if (settings_.mode != AdMode::Scripted) return false;
    scriptedReady_ = ready;
    if (result) scriptedResult_ = *result;
    return true;
}

// Entries are weak, so the list keeps no object alive. A duplicate entry would take each step's
// time off twice.
void AdRuntime::track(const std::shared_ptr<Loadable>& l) {
    for (auto& w : loading_)
        if (w.lock() == l) return;
    loading_.push_back(l);
}

bool AdRuntime::show(FullScreenAd ad) {
    if (shown_) return false;
    Shown s;
    s.remaining = secondsToNanos(ad.length);
    s.result = settings_.mode == AdMode::Scripted ? scriptedResult_ : ShowResult::Finished;
    s.ad = std::move(ad);
    shown_ = std::move(s);
    return true;
}

std::optional<FullScreenState> AdRuntime::fullScreen() const {
    if (!shown_) return std::nullopt;
    FullScreenState f;
    f.title = shown_->ad.title;
    f.rewarded = shown_->ad.rewarded;
    f.length = shown_->ad.length;
    f.secondsLeft = static_cast<double>(std::max<Nanos>(shown_->remaining, 0)) * 1e-9;
    return f;
}

void AdRuntime::close() {
    if (shown_) shown_->closeAsked = true;
}

void AdRuntime::click() {
    // Ignored until the ad has opened. The handler is queued as a copy, so it does not depend on
    // the slot when it runs.
    if (shown_ && shown_->opened && shown_->ad.clicked) post(shown_->ad.clicked);
}

void AdRuntime::post(std::function<void()> call) {
    posted_.push_back(std::move(call));
}

void AdRuntime::step(Nanos dt) {
    // Calls posted by handlers that run now wait for the next step.
    std::vector<std::function<void()>> calls;
    calls.swap(posted_);
    for (auto& c : calls)
        c();
    stepLoads(dt);
    stepShown(dt);
}

void AdRuntime::stepLoads(Nanos dt) {
    std::erase_if(loading_, [](const std::weak_ptr<Loadable>& w) {
        auto l = w.lock();
        if (!l) return true;
        // Scripted mode keeps loaded ads in the list: taking readiness away unloads them.
        return l->state_ == Loadable::State::Idle || l->state_ == Loadable::State::Failed;
    });
    // A copy: handlers may start new loads.
    std::vector<std::shared_ptr<Loadable>> now;
    // These shared pointers also keep each object alive while its handler runs.
    for (auto& w : loading_)
        if (auto l = w.lock()) now.push_back(std::move(l));
    for (auto& l : now) {
        // Loads stay pending in this mode, even those with an invalid unit.
        if (settings_.mode == AdMode::None) continue;
        if (l->state_ == Loadable::State::Loaded) {
            // Going back to Loading means loaded() is called again once readiness returns.
            if (settings_.mode == AdMode::Scripted && !scriptedReady_)
                l->state_ = Loadable::State::Loading;
            continue;
        }
        // A handler run earlier in this pass may have changed the state.
        if (l->state_ != Loadable::State::Loading) continue;
        // Tested before the wait, so an invalid unit fails without using up its load time.
        if (!l->validUnit_) {
            l->state_ = Loadable::State::Failed;
            l->failedToLoad("Invalid request: the ad unit id is empty");
            continue;
        }
        bool done = false;
        if (settings_.mode == AdMode::Scripted) {
            done = scriptedReady_;
        } else {
            // A 2 second load with 16 ms steps completes on the 125th.
            l->remaining_ -= dt;
            done = l->remaining_ <= 0;
        }
        if (done) {
            // Set before the call, so the handler already sees the ad as loaded and may change its
            // state again.
            l->state_ = Loadable::State::Loaded;
            l->loaded();
        }
    }
}

void AdRuntime::stepShown(Nanos dt) {
    if (!shown_) return;
    // An ad due to fail skips opened() and goes straight to ended().
    if (!shown_->opened && shown_->result != ShowResult::Failed) {
        shown_->opened = true;
        if (shown_->ad.opened) shown_->ad.opened();
        if (!shown_) return;
    }
    std::optional<ShowResult> end;
    if (shown_->result == ShowResult::Failed) {
        end = ShowResult::Failed;
    } else if (shown_->closeAsked) {
        // Time left is judged before this step's share is taken off: closing with 5 ms left is a
        // skip even in a 16 ms step.
        end = shown_->remaining > 0 ? ShowResult::Skipped : shown_->result;
    } else {
        // The opening step counts too, so an ad of length 0 opens and ends in one step.
        shown_->remaining -= dt;
        if (shown_->remaining <= 0) end = shown_->result;
    }
    if (!end) return;
    // Free the slot first: the handler may show the next ad at once.
    FullScreenAd ad = std::move(shown_->ad);
    shown_.reset();
    if (ad.ended) ad.ended(*end);
}

}  // namespace services::ads
