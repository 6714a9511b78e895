#pragma once
// The server clock: a persistent object that asks the game's time endpoint for the current
// date and time over HTTP and keeps the last answer, so timed rewards follow the server's
// clock and not the device's.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace game {

class OnlineTimeManager : public engine::Component {
  public:
    static inline engine::Ref<OnlineTimeManager> sharedInstance;

    // The time endpoint. Replaced at creation by the run's --time-url, or else by the
    // back-end's own endpoint (see LaunchSettings).
    std::string _url = "https://time.cafe-game.example/BrightmoorTime.php";
    std::optional<std::string> _timeData;     // the last body received
    std::optional<std::string> _currentTime;  // of the last answer that had a date and a time
    std::optional<std::string> _currentDate;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // One fetch; the routine ends when the answer has been handled. When `fresh` is given,
    // it is set to whether this very fetch brought a date and a time that can be read.
    engine::Routine getTime(std::shared_ptr<bool> fresh = nullptr);
    // The date of the last answer as a number (2020-05-14 gives 20200514); 0 when there
    // is none or it can't be read.
    int getCurrentDateNow() const;
    std::string getCurrentTimeNow() const;

    static void describe(engine::TypeBuilder<OnlineTimeManager>& t);

  private:
    void StartFetch();
};

}  // namespace game
