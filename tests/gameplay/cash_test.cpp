// The cash ledger: affordability, the deferred landing after the label's swell, the clamp
// rule of deductions, and changes that are still swelling when the scene is left.
#include <limits>

#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

class Cash : public GameplayTest {
  protected:
    // Uses level 0, where play time stands still, so no hourly charge can fall into the balances
    // these tests compare.
    void withBalance(int cash) {
        play_and_skip(0, [cash](game::GameData& d) { d.Cash = cash; });
    }
    std::string label() { return ui().CashText->text; }
    // Above 1 while a change is swelling on the label, and back at 1 once it has shrunk again.
    float labelScale() { return ui().CashText->transform().localScale().x; }
};

TEST_F(Cash, CheckCashAllowsAnAmountEqualToTheBalance) {
    withBalance(15000);
    EXPECT_TRUE(ui().CheckCash(15000));
    EXPECT_TRUE(ui().CheckCash(0));
    EXPECT_FALSE(ui().CheckCash(15001));
    // In debt even a price of 0 is refused, because the check is a plain comparison of the amount
    // with the balance.
    record().Cash = -5;
    EXPECT_FALSE(ui().CheckCash(0));
}

TEST_F(Cash, AnAdditionLandsWhenTheSwellCompletes) {
    withBalance(1000);
    EXPECT_EQ(label(), "1000");
    ui().AddCash(50);
    // A change lands about 0.6 s after it is asked for. At 0.55 s the record, label and sound must
    // all be untouched; the further 0.1 s below crosses the landing.
    seconds(0.55);
    EXPECT_EQ(record().Cash, 1000);
    EXPECT_EQ(label(), "1000");
    EXPECT_GT(labelScale(), 1.0f);
    EXPECT_EQ(effectCount("AddCash"), 0);
    seconds(0.1);
    EXPECT_EQ(record().Cash, 1050);
    EXPECT_EQ(label(), "1050");
    EXPECT_EQ(effectCount("AddCash"), 1);
    seconds(0.7);  // and shrinks back
    EXPECT_FLOAT_EQ(labelScale(), 1.0f);
    EXPECT_EQ(effectCount("AddCash"), 1);
}

TEST_F(Cash, AZeroAdditionStillSwellsAndSounds) {
    withBalance(1000);
    ui().AddCash(0);
    seconds(0.7);
    EXPECT_EQ(record().Cash, 1000);
    EXPECT_EQ(effectCount("AddCash"), 1);
}

TEST_F(Cash, ADeductionCanLeaveTheBalanceNegativeAndTheNextOneRestartsFromZero) {
    withBalance(20000);
    // The clamp looks at the balance when the deduction is asked for, not at the result. 20000 is
    // positive, so nothing happens at once and the landing gives 20000 - 50000 = -30000.
    ui().DeductCash(50000);
    EXPECT_EQ(record().Cash, 20000);  // still positive: no clamp
    seconds(0.7);
    EXPECT_EQ(record().Cash, -30000);
    EXPECT_EQ(label(), "-30000");
    // Now the balance is already negative, so it is set to 0 immediately, before the swell, and
    // the landing takes it to -100. The old debt of 30000 is dropped, not added to.
    ui().DeductCash(100);
    EXPECT_EQ(record().Cash, 0);
    EXPECT_EQ(label(), "0");
    seconds(0.7);
    EXPECT_EQ(record().Cash, -100);
    EXPECT_EQ(label(), "-100");
}

TEST_F(Cash, ADeductionFromExactlyZeroShowsZeroThenEndsBelowIt) {
    withBalance(0);
    ui().DeductCash(250);
    EXPECT_EQ(label(), "0");
    seconds(0.7);
    EXPECT_EQ(record().Cash, -250);
}

TEST_F(Cash, ChangesLandInTheOrderAskedEachAtItsOwnCompletion) {
    withBalance(100);
    ui().AddCash(10);
    // The addition lands at 0.6 s and the deduction, asked for at 0.3 s, at 0.9 s. The checks at
    // 0.65 s and 0.95 s therefore see 100 + 10 = 110 and then 110 - 500 = -390.
    seconds(0.3);
    ui().DeductCash(500);
    EXPECT_TRUE(ui().CheckCash(100));  // the deduction in flight is not counted
    seconds(0.35);
    EXPECT_EQ(record().Cash, 110);
    seconds(0.3);
    EXPECT_EQ(record().Cash, -390);
    EXPECT_EQ(effectCount("AddCash"), 2);
}

TEST_F(Cash, TheSwellRunsOnRealTimeSoAChangeLandsBehindAPausePanel) {
    withBalance(500);
    ui().OpenPausePanel();
    ASSERT_FLOAT_EQ(timeScale(), 0.0001f);
    ui().AddCash(50);
    // At this time scale 0.65 s of real time is only 0.000065 s of game time, so a swell that
    // followed game time would still be at its start.
    seconds(0.65);
    EXPECT_EQ(record().Cash, 550);
    EXPECT_EQ(label(), "550");
}

TEST_F(Cash, AChangeStillSwellingWhenTheSceneIsLeftLandsAndIsSaved) {
    withBalance(500);
    ui().AddCash(50);
    ui().DeductCash(20);
    seconds(0.2);
    // Only 0.2 s have passed, so both changes are pending. Leaving has to land them before the
    // save is written: 500 + 50 - 20 = 530.
    ui().MainMenu();
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_EQ(record().Cash, 530);
    EXPECT_NE(savedRecord().find("\"Cash\":530,"), std::string::npos) << savedRecord();
    seconds(1);
    EXPECT_EQ(record().Cash, 530);  // landed once
}

TEST_F(Cash, TheBalanceStopsAtTheLimitsOfItsInteger) {
    withBalance(std::numeric_limits<int32_t>::max() - 10);
    // Ten below the maximum plus 50 would overflow by 40; the balance stops at the maximum and the
    // excess is lost.
    ui().AddCash(50);
    seconds(0.7);
    EXPECT_EQ(record().Cash, std::numeric_limits<int32_t>::max());
}

TEST_F(Cash, TheNotEnoughCashPanelSoundsShowsAndCloses) {
    withBalance(10);
    ui().OpenNotEnoughCashPanel();
    EXPECT_EQ(effectCount("PurchaseError"), 1);
    EXPECT_TRUE(on("Canvas/NotEnoughCash"));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // it does not pause
    EXPECT_TRUE(on("Canvas/MainPanel"));
    ui().CloseNotEnoughCashPanel();
    EXPECT_FALSE(on("Canvas/NotEnoughCash"));
    EXPECT_EQ(record().Cash, 10);
}

TEST_F(Cash, ClosingAShopClosesTheNotEnoughCashPanelToo) {
    withBalance(10);
    for (auto close : {&game::UIManager::ClosePawnPanel, &game::UIManager::ClosePaintPanel,
                       &game::UIManager::CloseOnlinePanel, &game::UIManager::CloseLevel4Panel,
                       &game::UIManager::CloseLevel7Panel}) {
        // Opened afresh in every round, so each shop's close method has to shut the panel by
        // itself.
        ui().OpenNotEnoughCashPanel();
        (ui().*close)();
        EXPECT_FALSE(on("Canvas/NotEnoughCash"));
    }
}

TEST_F(Cash, AChangeIsSavedTheMomentItLands) {
    withBalance(100);
    ui().AddCash(5);
    // Asking for a change must not write a save; only the landing at about 0.6 s does, with 100 +
    // 5 in it.
    seconds(0.5);
    EXPECT_EQ(savedRecord(), "");  // nothing landed yet
    seconds(0.2);
    EXPECT_NE(savedRecord().find("\"Cash\":105,"), std::string::npos) << savedRecord();
}

}  // namespace
}  // namespace gameplay_test
