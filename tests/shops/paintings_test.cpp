// The painting shop: prices, the buy action attached by selecting a painting, given
// paintings, owned buttons marked on opening, and paintings hung again at a level start.
#include "shops_fixture.h"

namespace shops_test {
namespace {

using game::GameData;

std::string paintingButton(const std::string& name) {
    return "Canvas/PawnPanel/" + name;
}

struct Painting {
    const char* name;
    int price;
};

class PaintingPrices : public ShopsTest, public ::testing::WithParamInterface<Painting> {};

// The refused round comes first because the record outlives the scene reload in play(): a purchase
// made first would leave the painting listed for the second round.
TEST_P(PaintingPrices, TheExactPriceBuysAndHangsItAndOneLessIsRefused) {
    const Painting& p = GetParam();
    std::string buy = paintingButton(p.name);
    play(1, [&](GameData& d) { d.Cash = p.price - 1; });
    ui().OpenPawnPanel();
    // The buy button does nothing until its painting is selected, since selecting is what attaches
    // the buy action.
    press(paintingButton(std::string("Select") + p.name));
    press(buy);
    settle();
    EXPECT_TRUE(refused());
    EXPECT_TRUE(interactable(buy));
    EXPECT_TRUE(record().Paintings.empty());
    EXPECT_FALSE(on(std::string(p.name) + "/" + p.name + "_canvas"));

    play(1, [&](GameData& d) { d.Cash = p.price; });
    ui().OpenPawnPanel();
    press(paintingButton(std::string("Select") + p.name));
    press(buy);
    // Checked before settle(): the button, the list, the hung canvas and the saved record all
    // change at the press, and only the balance waits for the deduction to land.
    EXPECT_FALSE(interactable(buy));
    EXPECT_EQ(record().Paintings, std::vector<std::string>{p.name});
    EXPECT_TRUE(on(std::string(p.name) + "/" + p.name + "_canvas"));
    EXPECT_TRUE(on(buy + "/Caption"));
    ASSERT_TRUE(saved().isObject());
    EXPECT_EQ(saved().find("Paintings")->size(), 1u);
    settle();
    EXPECT_EQ(record().Cash, 0);
}

// Painting2 isn't in this table, but the next test shows its price: 100000 falls to 90000, so it
// costs 10000.
INSTANTIATE_TEST_SUITE_P(Prices, PaintingPrices,
                         ::testing::Values(Painting{"Painting1", 10000},
                                           Painting{"Painting3", 10000},
                                           Painting{"Painting4", 15000},
                                           Painting{"Painting5", 15000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopsTest, SelectingTwiceNeverStacksTwoBuyActions) {
    play(1);
    ui().OpenPawnPanel();
    director().SelectPainting("Painting2");
    // A second buy action left on the button would queue two cash changes and list the painting
    // twice on one press.
    director().SelectPainting("Painting2");
    press(paintingButton("Painting2"));
    EXPECT_EQ(ui().pendingCashChanges(), 1u);
    EXPECT_EQ(record().Paintings.size(), 1u);
    settle();
    EXPECT_EQ(record().Cash, 90000);
}

TEST_F(ShopsTest, AnUnselectedOrUnpricedPaintingHasNoBuyAction) {
    play(1);
    ui().OpenPawnPanel();
    for (const char* name : {"Painting6", "Painting8", ""})
        director().SelectPainting(name);
    press(paintingButton("Painting3"));  // never selected
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    EXPECT_TRUE(record().Paintings.empty());
    // Selecting a painting that isn't sold for cash adds no listener. The next test presses this
    // same button and is given the painting, so the action that gives it isn't part of this count.
    EXPECT_EQ(button(paintingButton("Painting6")).onClick.listenerCount(), 0u);
}

TEST_F(ShopsTest, AGivenPaintingIsListedAndHungAtABalanceOfZero) {
    play(1, [](GameData& d) { d.Cash = 0; });
    ui().OpenPawnPanel();
    press(paintingButton("Painting6"));
    EXPECT_EQ(record().Paintings, std::vector<std::string>{"Painting6"});
    EXPECT_TRUE(on("Painting6/Painting6_canvas"));
    EXPECT_FALSE(interactable(paintingButton("Painting6")));
    settle();
    EXPECT_EQ(record().Cash, 0);
    EXPECT_FALSE(refused());
    // A painting sold for cash is never given.
    director().GrantPainting("Painting1");
    EXPECT_EQ(record().Paintings.size(), 1u);
}

// One owned painting marks nothing, while two mark both. The second play() assigns a new list and
// reloads the scene, so its buttons start unmarked again.
TEST_F(ShopsTest, OpeningTheShopMarksOwnedPaintingsOnlyFromTwoOn) {
    play(1, [](GameData& d) { d.Paintings = {"Painting2"}; });
    ui().OpenPawnPanel();
    EXPECT_TRUE(interactable(paintingButton("Painting2")));

    play(1, [](GameData& d) { d.Paintings = {"Painting2", "Painting7"}; });
    ui().OpenPawnPanel();
    EXPECT_FALSE(interactable(paintingButton("Painting2")));
    EXPECT_FALSE(interactable(paintingButton("Painting7")));
    EXPECT_TRUE(interactable(paintingButton("Painting1")));
}

TEST_F(ShopsTest, ABoughtPaintingHangsAgainAfterARestartWithoutACharge) {
    play(1);
    ui().OpenPawnPanel();
    director().SelectPainting("Painting4");
    press(paintingButton("Painting4"));
    settle();
    ASSERT_EQ(record().Cash, 85000);
    restart();
    // The canvas is hung from the list in the record. Nothing is bought again, and the balance
    // stays at 100000 - 15000 = 85000.
    EXPECT_TRUE(on("Painting4/Painting4_canvas"));
    EXPECT_FALSE(on("Painting5/Painting5_canvas"));
    EXPECT_TRUE(interactable(paintingButton("Painting4")));  // button states stay in a scene
    // Gives a charge made by the level start time to land, so that it would show in the balance.
    settle();
    EXPECT_EQ(record().Cash, 85000);
}

}  // namespace
}  // namespace shops_test
