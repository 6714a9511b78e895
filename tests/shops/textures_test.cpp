// The texture shop and the surfaces' palettes: buying and being given textures, the wiring
// of the buy buttons to a surface, the marking of owned ones, and what each surface shows
// when the scene starts.
#include "game/customise/get_textures.h"
#include "shops_fixture.h"

namespace shops_test {
namespace {

using game::GameData;

const char* kFloorWood = "Canvas/PaintPanel/PaintTab1/Floor_Wood";
const char* kFloorMarble = "Canvas/PaintPanel/PaintTab1/Floor_Marble";
const char* kCeilingWood = "Canvas/PaintPanel/PaintTab0/Ceiling_Wood";

// Builds the path that shows() returns for a texture in the surface's own folder, so the same name
// under two surfaces gives two different paths.
std::string texture(const std::string& surface, const std::string& name) {
    return "textures/MyTexture/" + surface + "/" + name + ".png";
}

class TextureShop : public ShopsTest {
  public:
    // Dereferences the component without a check, so the named object must carry a GetTextures.
    // NotASurface carries one too, with an empty list.
    game::GetTextures& palette(const std::string& surface) {
        return *named(surface).getComponent<game::GetTextures>();
    }
    // Shows tab `tab` of the shop through its tab control, which also wires its buttons.
    void openTab(int tab) {
        ui().OpenPaintPanel();
        press("Canvas/PaintPanel/Tabs/PaintTabButton" + std::to_string(tab));
    }
};

TEST_F(TextureShop, ANewRecordShowsEachSurfacesStartingTexture) {
    play(1);
    // The first pair names its type so that the element type of the list can be deduced; the bare
    // braces after it are then read as the same pair.
    for (const auto& [surface, start] : {std::pair{"Cafe_Floor", "Floor_Checker"},
                                         {"Cafe_Ceiling", "Ceiling_Plain"},
                                         {"Cafe_InnerWall", "InnerWall_Plaster"},
                                         {"Cafe_BoundaryWall", "BoundaryWall_Brick"}}) {
        EXPECT_EQ(shows(surface), texture(surface, start)) << surface;
        ASSERT_EQ(palette(surface).textures.size(), 1u) << surface;
        EXPECT_TRUE(palette(surface).textures[0]) << surface;
    }
    // A surface of another name keeps its own look and has no palette.
    EXPECT_TRUE(palette("NotASurface").textures.empty());
}

TEST_F(TextureShop, BuyingAFloorTextureListsItAndGrowsThePaletteWithoutChangingTheLook) {
    play(1, [](GameData& d) { d.Cash = 10000; });
    openTab(1);
    press(kFloorWood);
    EXPECT_FALSE(interactable(kFloorWood));
    EXPECT_EQ(record().FloorTexture, (std::vector<std::string>{"Floor_Checker", "Floor_Wood"}));
    // The new texture goes to the end of the palette. Since a surface's choice is stored as an
    // index, an entry put in earlier would shift the choices already made.
    ASSERT_EQ(palette("Cafe_Floor").textures.size(), 2u);
    EXPECT_EQ(palette("Cafe_Floor").textures[1].path(), texture("Cafe_Floor", "Floor_Wood"));
    // Buying only makes the texture available. The floor keeps its look until the picker applies
    // an entry.
    EXPECT_EQ(shows("Cafe_Floor"), texture("Cafe_Floor", "Floor_Checker"));
    ASSERT_TRUE(saved().isObject());
    EXPECT_EQ(saved().find("FloorTexture")->size(), 2u);
    settle();
    EXPECT_EQ(record().Cash, 0);
    EXPECT_FALSE(refused());
}

TEST_F(TextureShop, NotEnoughCashChangesNothing) {
    // One below the price of 10000 that the test above pays exactly.
    play(1, [](GameData& d) { d.Cash = 9999; });
    openTab(1);
    press(kFloorWood);
    settle();
    EXPECT_TRUE(refused());
    EXPECT_TRUE(interactable(kFloorWood));
    EXPECT_EQ(record().FloorTexture.size(), 1u);
    EXPECT_EQ(palette("Cafe_Floor").textures.size(), 1u);
    EXPECT_EQ(record().Cash, 9999);
    // Null means that no record was written at all, so a refused purchase doesn't save.
    EXPECT_TRUE(saved().isNull());
}

TEST_F(TextureShop, WiringAgainReplacesTheBuyActionAndFollowsTheLastSurface) {
    play(1);
    openTab(1);
    // Opening the tab has wired the floor once already, so these calls make it three times. A
    // single pending change and a single listener show that each wiring replaces the one before.
    director().SelectObjectWhichIsToBeTextured("Cafe_Floor");
    director().SelectObjectWhichIsToBeTextured("Cafe_Floor");
    press(kFloorMarble);
    EXPECT_EQ(ui().pendingCashChanges(), 1u);
    EXPECT_EQ(record().FloorTexture.size(), 2u);
    EXPECT_EQ(button(kFloorMarble).onClick.listenerCount(), 1u);

    // Wired to the ceiling while the floor's tab shows: the name goes to the ceiling's list.
    director().SelectObjectWhichIsToBeTextured("Cafe_Ceiling");
    press(kFloorWood);
    // The surface is the one wired last, whatever tab the button sits on and whatever prefix the
    // name carries. The floor's list stays at the two names it had.
    EXPECT_EQ(record().CeilingTexture.back(), "Floor_Wood");
    EXPECT_EQ(record().FloorTexture.size(), 2u);
    // The ceiling has no file of that name: its entry is empty, and logged.
    EXPECT_EQ(palette("Cafe_Ceiling").textures.size(), 2u);
    // A name without a file still takes its place in the palette, so positions there keep matching
    // those in the record's list.
    EXPECT_FALSE(palette("Cafe_Ceiling").textures[1]);
    EXPECT_TRUE(logged("Texture MyTexture/Cafe_Ceiling/Floor_Wood is missing"));
}

TEST_F(TextureShop, OnlyTheShownTabsButtonsAreWired) {
    play(1);
    openTab(1);
    EXPECT_EQ(director().b.size(), 2u);
    // A tab's buttons get their buy action when the tab is shown, so the ceiling's have none while
    // the floor's tab is the only one opened.
    EXPECT_EQ(button(kCeilingWood).onClick.listenerCount(), 0u);
    EXPECT_EQ(button(kFloorWood).onClick.listenerCount(), 1u);
}

TEST_F(TextureShop, AnUnknownSurfaceChargesAndChangesNothing) {
    play(1);
    openTab(1);
    // Replaces the wiring that opening the tab made for the floor, so the press below must not
    // fall back to the floor's list.
    director().SelectObjectWhichIsToBeTextured("Cafe_Roof");
    press(kFloorWood);
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    EXPECT_TRUE(interactable(kFloorWood));
    EXPECT_EQ(record().FloorTexture.size(), 1u);
    EXPECT_TRUE(saved().isNull());
    EXPECT_TRUE(logged("'Cafe_Roof' is no café surface"));
}

TEST_F(TextureShop, AGivenTextureIsListedForItsTabsSurfaceAtAnyBalance) {
    play(1, [](GameData& d) { d.Cash = 0; });
    // The gift is pressed without a surface being named: opening tab 3 ties its buttons to the
    // boundary wall, and that is the list the texture joins.
    openTab(3);
    press("Canvas/PaintPanel/PaintTab3/BoundaryWall_Gift");
    EXPECT_EQ(record().BoundaryWallTexture,
              (std::vector<std::string>{"BoundaryWall_Brick", "BoundaryWall_Gift"}));
    EXPECT_FALSE(interactable("Canvas/PaintPanel/PaintTab3/BoundaryWall_Gift"));
    EXPECT_EQ(palette("Cafe_BoundaryWall").textures.size(), 2u);
    settle();
    EXPECT_EQ(record().Cash, 0);
    EXPECT_FALSE(refused());

    // A texture sold for cash is never given.
    director().GrantTexture("BoundaryWall_Stone");
    EXPECT_EQ(record().BoundaryWallTexture.size(), 2u);
}

TEST_F(TextureShop, ATabMarksOnlyItsOwnSurfacesOwnedButtons) {
    play(1, [](GameData& d) {
        // Two names each for the floor and the ceiling, since a list of one marks nothing. Both
        // have an owned texture with a button, which shows that a tab looks at its own surface
        // alone.
        d.FloorTexture = {"Floor_Checker", "Floor_Wood"};
        d.CeilingTexture = {"Ceiling_Plain", "Ceiling_Wood"};
        d.InnerWallTexture = {"InnerWall_Plaster"};
    });
    ui().OpenPaintPanel();
    ui().PaintPanelOnOff(1);
    EXPECT_FALSE(interactable(kFloorWood));
    EXPECT_TRUE(interactable(kFloorMarble));
    EXPECT_TRUE(interactable(kCeilingWood));  // on a hidden tab
    ui().PaintPanelOnOff(0);
    EXPECT_FALSE(interactable(kCeilingWood));
    ui().PaintPanelOnOff(2);  // only the starting texture: nothing to mark
    EXPECT_TRUE(interactable("Canvas/PaintPanel/PaintTab2/InnerWall_Mint"));
}

TEST_F(TextureShop, TheChosenTextureIsShownAtTheSceneStartAndABadChoiceKeepsTheAuthoredLook) {
    // The choices are set before play() because a surface reads its index when the scene starts.
    // Index 2 is the last of the ceiling's three entries, 5 lies past the floor's two, and -1 lies
    // below the first.
    world->prefs().setInt("CurrentTextureCafe_Ceiling", 2);
    world->prefs().setInt("CurrentTextureCafe_Floor", 5);
    world->prefs().setInt("CurrentTextureCafe_InnerWall", -1);
    play(1, [](GameData& d) {
        d.CeilingTexture = {"Ceiling_Plain", "Ceiling_Wood", "Ceiling_Sky"};
        d.FloorTexture = {"Floor_Checker", "Floor_Wood"};
    });
    EXPECT_EQ(shows("Cafe_Ceiling"), texture("Cafe_Ceiling", "Ceiling_Sky"));
    // An index outside the palette leaves the texture authored in the scene, and no first entry is
    // put in its place. The boundary wall has no stored index at all, and that does give its first
    // entry.
    EXPECT_EQ(shows("Cafe_Floor"), "textures/authored.png");
    EXPECT_EQ(shows("Cafe_InnerWall"), "textures/authored.png");
    EXPECT_EQ(shows("Cafe_BoundaryWall"), texture("Cafe_BoundaryWall", "BoundaryWall_Brick"));
}

TEST_F(TextureShop, NamesThatAreNoFileOfTheSurfaceGiveEmptyEntries) {
    // Index 1 picks the second name below, the one with a path in it, so the chosen entry exists
    // but is empty.
    world->prefs().setInt("CurrentTextureCafe_Floor", 1);
    play(1, [](GameData& d) {
        d.FloorTexture = {"Floor_Checker", "../Cafe_Ceiling/Ceiling_Sky", "Floor_Gone",
                          "Floor_Wood"};
    });
    auto& entries = palette("Cafe_Floor").textures;
    // Four names give four entries, two of them empty. Dropping the bad ones would move Floor_Wood
    // from index 3 to 1 and make the stored choice point at a different texture.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(entries[0]);
    // Ceiling_Sky is a real file in the ceiling's folder, but a name that leads out of the
    // surface's own folder isn't followed.
    EXPECT_FALSE(entries[1]);
    EXPECT_FALSE(entries[2]);
    EXPECT_TRUE(entries[3]);
    // An index inside the palette is applied even when its entry is empty, so the floor loses its
    // texture, whereas an index outside the palette would have kept the authored one.
    EXPECT_EQ(shows("Cafe_Floor"), "");  // the chosen entry is empty: no texture
    EXPECT_TRUE(logged("is not a file name"));
    EXPECT_TRUE(logged("Texture MyTexture/Cafe_Floor/Floor_Gone is missing"));
}

}  // namespace
}  // namespace shops_test
