// The online store and the two counters: prices, the order of a purchase, what shows in the
// world, and the marking of owned buttons.
#include <algorithm>

#include "shops_fixture.h"

namespace shops_test {
namespace {

using game::GameData;

bool owns(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The tab number is part of the scene path, so a name paired with the wrong tab finds no button
// and named() throws.
std::string storeButton(int tab, const std::string& name) {
    return "Canvas/OnlinePanel/StoreTab" + std::to_string(tab) + "/" + name;
}

struct Priced {
    const char* name;
    int price;
    int tab;
};

class StorePrices : public ShopsTest, public ::testing::WithParamInterface<Priced> {};

// The purchase comes first here, so the second round has to clear GameObjects: the record is
// carried over the scene reload and would still list the item.
TEST_P(StorePrices, TheExactPriceBuysAndOneLessIsRefused) {
    const Priced& p = GetParam();
    play(8, [&](GameData& d) { d.Cash = p.price; });
    ui().OpenOnlinePanel();
    ui().OnlineStorePanelOnOff(p.tab);
    press(storeButton(p.tab, p.name));
    settle();
    EXPECT_FALSE(refused());
    EXPECT_EQ(record().Cash, 0);
    EXPECT_EQ(record().GameObjects, std::vector<std::string>{p.name});
    EXPECT_TRUE(shown(p.name));

    play(8, [&](GameData& d) {
        d.Cash = p.price - 1;
        d.GameObjects.clear();
    });
    // Bought by name and not through a button, so the refusal comes from the balance test and
    // can't be the effect of a button that is off.
    ui().OnlinePurchase(p.name);
    settle();
    EXPECT_TRUE(refused());
    // The count runs over the whole test, both rounds included, so 1 also shows that the
    // successful purchase made no error sound.
    EXPECT_EQ(effectCount("PurchaseError"), 1);
    EXPECT_EQ(record().Cash, p.price - 1);
    EXPECT_TRUE(record().GameObjects.empty());
    EXPECT_FALSE(shown(p.name));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, StorePrices,
                         ::testing::Values(Priced{"PC_3", 15000, 0},
                                           Priced{"Gaming_Consoles_2", 20000, 1},
                                           Priced{"Gaming_Consoles_3", 30000, 1},
                                           Priced{"CCTV_5", 15000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopsTest, NamesOutsideTheCatalogueAndCarsDoNothingInTheItemStore) {
    // Names must match exactly, as "pc_1" shows against PC_1. The two cars are turned away by the
    // item purchase, and an item by the car purchase.
    play(8);
    for (const char* name : {"X8", "HeatC11", "PC_9", "pc_1", ""})
        ui().OnlinePurchase(name);
    for (const char* name : {"PC_1", "Carade", ""})
        ui().PurchaseCar(name);
    // Looked at before settle(), because a change that has already landed would no longer be
    // pending. The checks after it show that an unknown name isn't treated as a refusal either: no
    // panel and no error sound.
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    settle();
    EXPECT_FALSE(refused());
    EXPECT_EQ(effectCount("PurchaseError"), 0);
    EXPECT_EQ(record().Cash, 100000);
    EXPECT_TRUE(record().GameObjects.empty());
    EXPECT_TRUE(saved().isNull());
    EXPECT_FALSE(on("Car/X8/X8"));
}

TEST_F(ShopsTest, TheRecordIsSavedWithTheItemAndItsPriceBeforeTheDeductionLands) {
    play(8);
    ui().OnlinePurchase("PC_1");
    // Read before any frame has run, so this is what the purchase itself wrote. The stored balance
    // is 100000 - 15000 = 85000, while the live record still holds 100000 until the change lands.
    engine::Value first = saved();
    ASSERT_TRUE(first.isObject());
    // The deduction still swelling on the label is counted in: quitting now keeps both.
    EXPECT_EQ(first.find("Cash")->asInt(), 85000);
    EXPECT_EQ(record().Cash, 100000);
    ASSERT_EQ(first.find("GameObjects")->size(), 1u);
    EXPECT_EQ(first.find("GameObjects")->asArray()[0].asString(), "PC_1");
    EXPECT_TRUE(shown("PC_1"));  // in the world at once
    settle();
    EXPECT_EQ(record().Cash, 85000);
    // The AddCash sound plays for a deduction as well, once for this one change.
    EXPECT_EQ(effectCount("AddCash"), 1);
}

TEST_F(ShopsTest, TwoPurchasesWithinTheSwellAreBothTestedAgainstTheSameBalance) {
    // 20000 covers either price of 15000 but not both. The live balance hasn't moved when the
    // second purchase is tested, so both pass and the result is 20000 - 15000 - 15000 = -10000.
    play(8, [](GameData& d) { d.Cash = 20000; });
    ui().OnlinePurchase("PC_1");
    ui().OnlinePurchase("PC_2");
    // Both prices reach the stored copy, whenever the player quits.
    EXPECT_EQ(saved().find("Cash")->asInt(), -10000);
    settle();
    EXPECT_EQ(record().Cash, -10000);
    EXPECT_EQ(record().GameObjects, (std::vector<std::string>{"PC_1", "PC_2"}));
    // The same figure as before the changes landed: a deduction already counted into the stored
    // copy isn't taken off a second time.
    EXPECT_EQ(saved().find("Cash")->asInt(), -10000);
    EXPECT_EQ(saved().find("GameObjects")->size(), 2u);
}

TEST_F(ShopsTest, OwnedButtonsAreMarkedOnlyFromTheSecondOwnedThingOn) {
    play(8);
    ui().OpenOnlinePanel();
    ui().OnlineStorePanelOnOff(0);
    press(storeButton(0, "PC_1"));
    EXPECT_TRUE(interactable(storeButton(0, "PC_1")));  // one owned name marks nothing
    // The second purchase brings the owned names to two, and that marks both buttons at once,
    // including the one for PC_1 that its own purchase left on.
    press(storeButton(0, "PC_2"));
    EXPECT_FALSE(interactable(storeButton(0, "PC_1")));
    EXPECT_FALSE(interactable(storeButton(0, "PC_2")));
    EXPECT_TRUE(interactable(storeButton(0, "PC_3")));
    // An owned button still interactable can buy the same thing again: charged and listed.
    settle();
    // The balance and the list are both set anew, since the record still holds the two purchases
    // made above. With PC_4 alone in the list, its button stays on.
    play(8, [](GameData& d) {
        d.Cash = 100000;
        d.GameObjects = {"PC_4"};
    });
    ui().OpenOnlinePanel();
    press(storeButton(0, "PC_4"));
    settle();
    // The full price is taken again, 100000 - 15000 = 85000, and the name stands in the list
    // twice: nothing removes duplicates.
    EXPECT_EQ(record().Cash, 85000);
    EXPECT_EQ(std::count(record().GameObjects.begin(), record().GameObjects.end(), "PC_4"), 2);
}

TEST_F(ShopsTest, ATabMarksItsOwnedButtonsWhenItShowsNotWhenTheStoreOpens) {
    // The owned names belong to tabs 0, 2 and 3, so each check below can tell a tab that has been
    // shown from one that hasn't.
    play(8, [](GameData& d) { d.GameObjects = {"PC_1", "CCTV_2", "X8"}; });
    ui().OpenOnlinePanel();
    EXPECT_TRUE(interactable(storeButton(0, "PC_1")));
    ui().OnlineStorePanelOnOff(2);
    EXPECT_FALSE(interactable(storeButton(2, "CCTV_2")));
    EXPECT_TRUE(interactable(storeButton(2, "CCTV_1")));
    EXPECT_TRUE(interactable(storeButton(0, "PC_1")));  // its tab was hidden
    EXPECT_TRUE(interactable(storeButton(3, "X8")));
    // Showing tab 0 again marks PC_1 now. A button left unmarked on a hidden tab is caught up the
    // next time its tab shows.
    ui().OnlineStorePanelOnOff(0);
    EXPECT_FALSE(interactable(storeButton(0, "PC_1")));
    ui().OnlineStorePanelOnOff(3);
    EXPECT_FALSE(interactable(storeButton(3, "X8")));
    EXPECT_TRUE(interactable(storeButton(3, "HeatC11")));
}

TEST_F(ShopsTest, MarkingNeverEnablesAButtonAgain) {
    play(8, [](GameData& d) { d.GameObjects = {"PC_1", "PC_2"}; });
    // Set after play(), because loading the scene would put the button back to its authored state.
    // PC_5 isn't owned, so a marking pass that wrote both states would switch it on again.
    button(storeButton(0, "PC_5")).interactable = false;
    ui().OpenOnlinePanel();
    ui().OnlineStorePanelOnOff(0);
    EXPECT_FALSE(interactable(storeButton(0, "PC_5")));
    EXPECT_TRUE(interactable(storeButton(0, "PC_3")));
}

TEST_F(ShopsTest, ABoughtCarShowsItsFirstChildAndIsListedWithTheOwnedObjects) {
    play(8, [](GameData& d) {
        // Exactly the price of the X8, so the balance ends at 0 and the second car is refused.
        d.Cash = 550000;
        // One thing is owned beforehand, so the car is the second name in the list and its button
        // is marked straight after the purchase.
        d.GameObjects = {"PC_1"};
    });
    ui().OpenOnlinePanel();
    ui().OnlineStorePanelOnOff(3);
    press(storeButton(3, "X8"));
    EXPECT_TRUE(on("Car/X8/X8"));
    EXPECT_FALSE(on("Car/HeatC11/HeatC11"));
    EXPECT_EQ(record().GameObjects, (std::vector<std::string>{"PC_1", "X8"}));
    // Cars go into GameObjects, next to the items; the record's separate Cars list isn't filled by
    // a purchase.
    EXPECT_TRUE(record().Cars.empty());
    EXPECT_FALSE(interactable(storeButton(3, "X8")));
    settle();
    EXPECT_EQ(record().Cash, 0);

    press(storeButton(3, "HeatC11"));  // 750000 is out of reach now
    settle();
    EXPECT_TRUE(refused());
    EXPECT_FALSE(on("Car/HeatC11/HeatC11"));
    EXPECT_FALSE(owns(record().GameObjects, "HeatC11"));
}

TEST_F(ShopsTest, AThingMissingFromTheWorldIsStillChargedListedAndSaved) {
    play(8);
    // The purchase doesn't depend on the object being found. The missing one is logged, and the
    // charge, the listing and the save go on as for any other item.
    ui().OnlinePurchase("PC_5");  // the scene has its button but no object
    EXPECT_TRUE(logged("No object named 'PC_5' in the scene to switch on"));
    EXPECT_TRUE(owns(record().GameObjects, "PC_5"));
    ASSERT_TRUE(saved().isObject());
    settle();
    EXPECT_EQ(record().Cash, 85000);
}

TEST_F(ShopsTest, TheNextLevelStartCountsABoughtPcAsACustomerSlot) {
    play(8);
    ui().OnlinePurchase("PC_1");
    ui().OnlinePurchase("CCTV_1");
    settle();
    restart();
    // Two things were bought but the total is 1: the PC counts as a place for a customer and the
    // camera doesn't. The total is taken at the level start, which is why the scene is loaded
    // again first.
    EXPECT_EQ(director().TotalCustomersToActive, 1);
    EXPECT_TRUE(shown("PC_1"));
    EXPECT_TRUE(shown("CCTV_1"));
}

struct Counter {
    const char* item;
    const char* panel;
    const char* buyButton;
    int price;  // as bound to the button in the scene
};

class CounterPurchase : public ShopsTest, public ::testing::WithParamInterface<Counter> {};

// The refused round goes first and buys nothing, so the second round needs no clearing of the
// list. The refusal panel is up right after the press, without waiting for a cash change.
TEST_P(CounterPurchase, BuysAtTheBoundPriceSwitchesTheThingOnAndTheButtonOff) {
    const Counter& c = GetParam();
    std::string buy = std::string("Canvas/") + c.panel + "/" + c.buyButton;
    play(1, [&](GameData& d) { d.Cash = c.price - 1; });
    // The panel is switched on directly, so the purchase is tested apart from whatever opens the
    // panel during play.
    named(std::string("Canvas/") + c.panel).setActive(true);
    press(buy);
    EXPECT_TRUE(refused());
    EXPECT_TRUE(interactable(buy));
    EXPECT_TRUE(record().GameObjects.empty());

    play(1, [&](GameData& d) { d.Cash = c.price; });
    named(std::string("Canvas/") + c.panel).setActive(true);
    press(buy);
    // Off after a single owned thing, unlike the store's buttons, which are marked from the second
    // one on: the counter's purchase switches its own button off.
    EXPECT_FALSE(interactable(buy));
    EXPECT_EQ(record().GameObjects, std::vector<std::string>{c.item});
    EXPECT_TRUE(shown(c.item));
    ASSERT_TRUE(saved().isObject());
    EXPECT_EQ(saved().find("GameObjects")->size(), 1u);
    settle();
    EXPECT_EQ(record().Cash, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, CounterPurchase,
    ::testing::Values(Counter{"My", "Level4Panel", "PurchaseComputerBtn", 20000},
                      Counter{"Logo1", "Level7Panel", "PurchaseLogoBtn", 10000}),
    [](const auto& info) { return std::string(info.param.item); });

TEST_F(ShopsTest, BuyingTheLogoAndClosingTheDesignerWinsLevelSeven) {
    play(7);
    ui().OpenLevel7Panel();
    press("Canvas/Level7Panel/PurchaseLogoBtn");
    // Closing the panel after the purchase is what ends the level: the timer stops at the press,
    // the sound has played by 1.2 s, and the win panel is up by 7.2 s.
    press("Canvas/Level7Panel/CloseLevel7");
    EXPECT_FALSE(on("TimeHandler"));
    seconds(1.2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
    seconds(6);
    EXPECT_TRUE(on("Canvas/WinPanel"));
    EXPECT_EQ(record().LevelCompleted, 8);
}

}  // namespace
}  // namespace shops_test
