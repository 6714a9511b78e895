// The daily reward against a scripted server clock: first run, the cool-down by server time,
// a new date, an earlier date, a device clock running fast, the claim's amount, failed
// fetches, and what the time endpoint's texts mean.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/online/daily_reward.h"
#include "game/online/online_time_manager.h"
#include "game/online/time_text.h"
#include "tests/online/online_world.h"
#include "tests/support/test_world.h"

using game::DailyReward;
using game::OnlineTimeManager;
using onlinetest::OnlineWorld;

namespace {

class Reward : public ::testing::Test {
  protected:
    // A visit to the menu at the server's `date` and `time`, with the cool-down h:m:s.
    std::unique_ptr<OnlineWorld> visit(const std::string& date, const std::string& time, int h = 1,
                                       int m = 0, int s = 0) {
        OnlineWorld::Options o;
        o.dataDir = dir.path();
        auto w = std::make_unique<OnlineWorld>(o);
        w->clock->date = date;
        w->clock->time = time;
        w->loadMenu([&](OnlineWorld& ow) {
            DailyReward* r = ow.find<DailyReward>();
            r->hours = h;
            r->minutes = m;
            r->seconds = s;
        });
        w->frames(3);  // start, the fetch's answer, its handling
        return w;
    }
    static DailyReward* reward(OnlineWorld& w) { return w.find<DailyReward>(); }
    static bool available(OnlineWorld& w) {
        engine::GameObject* b = w.at("Canvas/Reward/ClaimButton");
        return b->activeInHierarchy() && b->getComponent<engine::Button>()->interactable &&
               !w.at("Canvas/Reward/Progress")->activeInHierarchy();
    }
    static bool locked(OnlineWorld& w) {
        return !w.at("Canvas/Reward/ClaimButton")->activeInHierarchy() &&
               w.at("Canvas/Reward/Progress")->activeInHierarchy();
    }
    static float fill(OnlineWorld& w) {
        return w.at("Canvas/Reward/Progress")->getComponent<engine::Image>()->fillAmount;
    }
    // Claims, and lets the check record the claim's server time.
    static void claim(OnlineWorld& w) {
        reward(w)->rewardClicked();
        w.frames(2);
    }
    std::string pref(OnlineWorld& w, const char* key) { return w.world->prefs().getString(key); }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(Reward, AFirstRunOffersTheRewardAtOnceWithoutAskingTheClock) {
    auto w = visit("2026-12-23", "10:00:00");
    EXPECT_TRUE(available(*w));
    EXPECT_TRUE(w->logged("==> Enableing button"));
    EXPECT_FALSE(w->logged("==> Checking for new time"));
    EXPECT_EQ(w->clock->requests, 1);  // the server clock's own fetch at start
}

TEST_F(Reward, TheCoolDownRunsFromTheServerTimeOfTheClaim) {
    {
        auto w = visit("2026-12-23", "10:00:00");
        claim(*w);
        EXPECT_TRUE(w->logged("==> Claim Button Clicked"));
        EXPECT_TRUE(w->logged("Day had passed - configuring now"));
        EXPECT_EQ(pref(*w, "_timer"), "10:00:00");
        EXPECT_EQ(w->world->prefs().getInt("_date"), 20261223);
        EXPECT_TRUE(locked(*w));
        EXPECT_NEAR(fill(*w), 1.0f, 1e-3);
    }
    {
        auto w = visit("2026-12-23", "10:30:00");
        EXPECT_TRUE(w->logged("Same Day - configuring now"));
        EXPECT_TRUE(locked(*w));
        EXPECT_NEAR(fill(*w), 0.5f, 1e-4);
        EXPECT_TRUE(reward(*w)->_timerIsReady);
        // The progress image drains with the frames: a minute is 1/60 of the hour.
        w->seconds(60);
        EXPECT_NEAR(fill(*w), 0.5f - 1.0f / 60, 1e-3);
        EXPECT_TRUE(locked(*w));
    }
    for (const char* later : {"11:00:00", "17:45:00"}) {
        auto w = visit("2026-12-23", later);
        EXPECT_TRUE(available(*w)) << later;
    }
}

TEST_F(Reward, ALaterServerDateUnlocksItBeforeTheCoolDownEnds) {
    {
        auto w = visit("2026-12-23", "23:30:00", 2, 0, 0);
        claim(*w);
        EXPECT_EQ(pref(*w, "_timer"), "23:30:00");
    }
    auto w = visit("2026-12-24", "00:10:00", 2, 0, 0);
    EXPECT_TRUE(w->logged("Day has passed"));
    EXPECT_TRUE(available(*w));
}

TEST_F(Reward, AnEarlierServerDateShowsNoButtonAndNoCountdown) {
    {
        auto w = visit("2026-12-24", "10:00:00");
        claim(*w);
    }
    auto w = visit("2026-12-23", "12:00:00");
    EXPECT_TRUE(w->logged("error with date"));
    EXPECT_TRUE(locked(*w));
    EXPECT_FALSE(reward(*w)->_timerIsReady);
    w->seconds(5);
    EXPECT_TRUE(locked(*w));
}

TEST_F(Reward, AFastDeviceClockOnlyEmptiesThePictureAndTheServerSaysWhatIsLeft) {
    auto w = visit("2026-12-23", "10:00:00", 0, 1, 0);
    claim(*w);
    // The device runs a minute while the server has seen only half of it.
    w->clock->time = "10:00:30";
    w->seconds(61);
    EXPECT_TRUE(w->logged("==> Validating time to make sure no speed hack!"));
    EXPECT_TRUE(locked(*w));
    EXPECT_NEAR(reward(*w)->_value, 0.5f - 1.0f / 60, 0.02f);  // refilled to the true half
    EXPECT_FALSE(reward(*w)->_timerComplete);
    // The next time the picture runs out the server agrees.
    w->clock->time = "10:01:05";
    w->seconds(31);
    EXPECT_TRUE(available(*w));
}

TEST_F(Reward, TheClaimLogNamesTheAmountThatIsCredited) {
    auto w = visit("2026-12-23", "10:00:00");
    int amount = reward(*w)->RewardToEarn;
    EXPECT_GE(amount, 1000);
    EXPECT_LE(amount, 1999);
    int before = w->record().Cash;
    claim(*w);
    EXPECT_TRUE(w->logged("YOU EARN " + std::to_string(amount) + " REWARDS"));
    w->seconds(1);  // the balance label's swell
    EXPECT_EQ(w->record().Cash, before + amount);
}

TEST_F(Reward, WithoutAServerTimeItStaysLockedAndTriesAgainLater) {
    OnlineWorld::Options o;
    o.dataDir = dir.path();
    o.prefs = [](engine::Preferences& p) { p.setString("_timer", "Standby"); };
    OnlineWorld w(o);
    w.clock->reachable = false;
    w.loadMenu();
    w.frames(3);
    EXPECT_TRUE(w.logged("Error"));
    EXPECT_TRUE(locked(w));
    EXPECT_EQ(w.world->prefs().getString("_timer"), "Standby");
    // A body without a time is no better.
    w.clock->reachable = true;
    w.clock->body = "Service Unavailable";
    w.seconds(30.1);
    EXPECT_TRUE(locked(w));
    EXPECT_EQ(w.world->prefs().getString("_timer"), "Standby");
    // The next try gets through: the claim is recorded at that server time.
    w.clock->body.reset();
    w.clock->time = "12:34:56";
    w.seconds(30.1);
    EXPECT_EQ(w.world->prefs().getString("_timer"), "12:34:56");
    EXPECT_TRUE(locked(w));
    EXPECT_NEAR(fill(w), 1.0f, 1e-3);
}

TEST_F(Reward, BadSettingsAndBadStoredTextNeverUnlockEarly) {
    {
        // A cool-down of zero is a setting error: only the date unlocks then.
        auto w = visit("2026-12-23", "10:00:00", 0, 0, 0);
        EXPECT_TRUE(w->world->log().count(
            "DailyReward: the cool-down 0:0:0 is not a time of day above zero (hours 0-23, "
            "minutes and seconds 0-59); only a new server date unlocks the reward"));
        claim(*w);
        w->clock->time = "23:59:59";
        reward(*w)->validateTime();
        w->frames(2);
        EXPECT_TRUE(locked(*w));
    }
    {
        // A stored claim time that can't be read starts the cool-down again from now.
        OnlineWorld::Options o;
        o.prefs = [](engine::Preferences& p) {
            p.setString("_timer", "noon-ish");
            p.setInt("_date", 20261223);
        };
        OnlineWorld w(o);
        w.clock->time = "15:00:00";
        w.loadMenu();
        w.frames(3);
        EXPECT_TRUE(locked(w));
        EXPECT_EQ(w.world->prefs().getString("_timer"), "15:00:00");
        EXPECT_NEAR(fill(w), 1.0f, 1e-3);
    }
}

TEST(ServerClock, KeepsTheLastAnswerThatHadADateAndATime) {
    OnlineWorld w;
    w.clock->body = "2020-05-14/13:45:10";
    w.loadMenu();
    w.frames(2);
    OnlineTimeManager* clock = OnlineTimeManager::sharedInstance.get();
    ASSERT_TRUE(clock);
    EXPECT_TRUE(w.logged("TimeManager script is Ready."));
    EXPECT_TRUE(w.logged("connecting to php"));
    EXPECT_TRUE(w.logged("got the php information"));
    EXPECT_TRUE(w.logged("The date is : 2020-05-14"));
    EXPECT_TRUE(w.logged("The time is : 13:45:10"));
    EXPECT_EQ(clock->getCurrentDateNow(), 20200514);
    EXPECT_EQ(clock->getCurrentTimeNow(), "13:45:10");

    struct Case {
        std::optional<std::string> body;  // none: the request fails
        const char* logged;
        const char* timeData;
    };
    const Case cases[] = {
        {"no slash here", "The date is : no slash here", "no slash here"},
        {std::nullopt, "Error", ""},
    };
    for (const Case& c : cases) {
        w.clock->reachable = c.body.has_value();
        w.clock->body = c.body;
        size_t from = w.world->log().size();
        clock->startRoutine(clock->getTime());
        w.frames(1);
        auto lines = w.logSince(from);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.logged), lines.end()) << c.logged;
        EXPECT_EQ(clock->_timeData, c.timeData);
        EXPECT_EQ(clock->_currentDate, "2020-05-14");  // kept
        EXPECT_EQ(clock->_currentTime, "13:45:10");
    }
    // Pieces after the second are ignored.
    w.clock->reachable = true;
    w.clock->body = "2021-01-02/03:04:05/extra";
    clock->startRoutine(clock->getTime());
    w.frames(1);
    EXPECT_EQ(clock->_currentDate, "2021-01-02");
    EXPECT_EQ(clock->_currentTime, "03:04:05");
}

TEST(TimeText, DatesAndTimesAsTheEndpointWritesThem) {
    EXPECT_EQ(game::dateNumber("2020-05-14"), 20200514);
    EXPECT_EQ(game::dateNumber(" 2020-05-14 "), 20200514);
    EXPECT_EQ(game::dateNumber("+2020-05-14"), 20200514);
    EXPECT_EQ(game::dateNumber("2020-05-14-99"), 20200514);  // fields after the third
    EXPECT_EQ(game::dateNumber("2020-5"), 20205);
    EXPECT_FALSE(game::dateNumber("2020-05-1x"));
    EXPECT_FALSE(game::dateNumber(""));
    EXPECT_FALSE(game::dateNumber("99999-999-99"));  // past what an int holds
    EXPECT_EQ(game::secondsOfDay("13:45:10"), 13 * 3600 + 45 * 60 + 10);
    EXPECT_EQ(game::secondsOfDay("0:30:0"), 1800);
    EXPECT_FALSE(game::secondsOfDay("24:00:00"));
    EXPECT_FALSE(game::secondsOfDay("12:60:00"));
    EXPECT_FALSE(game::secondsOfDay("12:00"));
    EXPECT_FALSE(game::secondsOfDay("-1:00:00"));
    EXPECT_FALSE(game::secondsOfDay(""));
}
