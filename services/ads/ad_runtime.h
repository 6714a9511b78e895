#pragma once
// What both stand-in ad services share: the mode they run in (the driver's --ads), load and
// show lengths, the clock that completes loads, and the one full-screen slot a shown ad
// takes. Everything advances from AdServices' per-frame step in real time, so a paused game
// (time scale near 0) neither freezes an ad nor delivers its events off the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::ads {

using Nanos = int64_t;

enum class AdMode {
    None,      // no ad is ever ready: loads never complete
    Ready,     // every ad is ready after its load time; a shown ad finishes after its length
    Scripted,  // readiness and the result of shown ads follow AdRuntime::script
};
enum class ShowResult { Finished, Skipped, Failed };

const char* adModeName(AdMode m);
std::optional<AdMode> parseAdMode(std::string_view text);
const char* showResultName(ShowResult r);
std::optional<ShowResult> parseShowResult(std::string_view text);

struct AdSettings {
    AdMode mode = AdMode::Ready;
    double loadSeconds = 2.0;          // banners, interstitials, videos, placements
    double interstitialSeconds = 5.0;  // how long a shown interstitial runs
    double rewardedSeconds = 10.0;     // how long a shown rewarded video runs
    double rewardAmount = 10;
    std::string rewardType = "coins";
};

class AdRuntime;

// Something that loads: a banner, an interstitial, the rewarded video, a placement.
class Loadable : public std::enable_shared_from_this<Loadable> {
  public:
    enum class State { Idle, Loading, Loaded, Failed };
    virtual ~Loadable() = default;
    State loadState() const { return state_; }
    bool isLoaded() const { return state_ == State::Loaded; }

  protected:
    explicit Loadable(AdRuntime& runtime) : runtime_(runtime) {}
    // Starts loading again from the beginning. An empty ad unit is refused by the network
    // (failed to load) the next time the services step.
    void startLoading(bool validUnit = true);
    // A shown ad is used up; it must be loaded again.
    void consume() { state_ = State::Idle; }
    virtual void loaded() {}
    virtual void failedToLoad(const std::string& /*message*/) {}
    AdRuntime& runtime() const { return runtime_; }

  private:
    friend class AdRuntime;
    AdRuntime& runtime_;
    State state_ = State::Idle;
    Nanos remaining_ = 0;
    bool validUnit_ = true;
};

// A full-screen ad asked to show.
struct FullScreenAd {
    std::string title;  // shown on the placeholder
    bool rewarded = false;
    double length = 5;
    std::function<void()> opened;           // once, when it comes up
    std::function<void(ShowResult)> ended;  // once, when it goes
    std::function<void()> clicked;          // the player followed the ad
};

struct FullScreenState {
    std::string title;
    bool rewarded = false;
    double length = 0;
    double secondsLeft = 0;
};

class AdRuntime {
  public:
    explicit AdRuntime(AdSettings settings);
    AdRuntime(const AdRuntime&) = delete;
    AdRuntime& operator=(const AdRuntime&) = delete;

    const AdSettings& settings() const { return settings_; }
    AdMode mode() const { return settings_.mode; }

    // Scripted mode: whether ads are ready, and how shown ads end from now on (the result
    // stays until it is scripted again). False in the other modes.
    bool script(bool ready, std::optional<ShowResult> result);
    bool scriptedReady() const { return scriptedReady_; }
    ShowResult scriptedResult() const { return scriptedResult_; }

    // Takes the full-screen slot. False (nothing happens) while another ad is showing.
    bool show(FullScreenAd ad);
    bool isShowing() const { return shown_.has_value(); }
    std::optional<FullScreenState> fullScreen() const;
    // The player's close control: the ad ends at the next step, skipped if it had time left.
    void close();
    // The player followed the ad (leaves the application, in a real network).
    void click();

    // Runs a call at the next step, never inside the caller's own call.
    void post(std::function<void()> call);

    // One frame of real time: posted calls, then loads, then the shown ad.
    void step(Nanos realDelta);

  private:
    friend class Loadable;
    struct Shown {
        FullScreenAd ad;
        Nanos remaining = 0;
        ShowResult result = ShowResult::Finished;
        bool opened = false;
        bool closeAsked = false;
    };
    void track(const std::shared_ptr<Loadable>& l);
    void stepLoads(Nanos dt);
    void stepShown(Nanos dt);

    AdSettings settings_;
    bool scriptedReady_ = false;
    ShowResult scriptedResult_ = ShowResult::Finished;
    std::vector<std::weak_ptr<Loadable>> loading_;
    std::vector<std::function<void()>> posted_;
    std::optional<Shown> shown_;
};

Nanos secondsToNanos(double s);

}  // namespace services::ads
