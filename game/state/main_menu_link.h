#pragma once
// What the run's persistent managers (advertising, cloud profile, daily reward) ask of the
// main menu while it is on the screen. The menu registers itself here when it wakes and
// leaves when it goes, so those managers reach it without depending on the menu's code.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class MainMenuLink : public engine::Component {
  public:
    // The main menu now showing; empty in every other scene.
    static inline engine::Ref<MainMenuLink> shown;

    // A rewarded video was watched to the end: credit it with the label's swell.
    virtual void OnWatchVideoSuccessfully() = 0;
    virtual void EnableWatchVideoButton() = 0;
    virtual void EnableLeaderboardButton() = 0;
    virtual void AddCash(int amount) = 0;
    // What merging the cloud copy changed on the screen.
    virtual void ShowCash() = 0;
    virtual void CloseName() = 0;
    virtual void ShowStoredName() = 0;
    virtual void CloseAddCashFirstTime(int i) = 0;
};

}  // namespace game
