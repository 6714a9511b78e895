// Edit mode: entering and leaving it, and the picker that lists a touched surface's palette
// and applies the texture chosen.
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/customise/get_textures.h"
#include "shops_fixture.h"

namespace shops_test {
namespace {

using game::GameData;

const char* kChoices = "Canvas/TextureChoices";

class EditMode : public ShopsTest {
  public:
    // Children already marked destroyed are skipped, so a list that has just been cleared or
    // replaced counts its live entries alone.
    size_t choices() {
        size_t n = 0;
        for (const auto& c : named(kChoices).children())
            if (!c->isDestroyed()) ++n;
        return n;
    }
    // Indexes the raw child list, which choices() filters. The two agree only while no destroyed
    // child is still attached, and i must be below the child count.
    engine::GameObject& choice(size_t i) { return *named(kChoices).child(i); }
    // True only when both controllers are enabled, so a false result shows that at least one is
    // off, not which one.
    bool controlsOn() {
        engine::GameObject& p = named("Player");
        return p.getComponent<engine::CharacterController>()->enabled() &&
               p.getComponent<engine::FirstPersonController>()->enabled();
    }
    bool enterImageShown() {
        return named("Canvas/EnterEditMode").getComponent<engine::Image>()->enabled();
    }
};

TEST_F(EditMode, EnteringTakesTheControlsAndPlacesThePlayerBehindTheFade) {
    play(1);
    ASSERT_TRUE(controlsOn());
    // The marker gets a pose chosen by the test, so the checks on the player below follow the
    // marker and can't pass on the spot where the scene happened to put the player.
    named("EditModePosition").transform().setPosition({1, 0, -2});
    named("EditModePosition").transform().setEulerAngles({0, 30, 0});
    press("Canvas/EnterEditMode");
    EXPECT_TRUE(on("Picker"));
    EXPECT_FALSE(controlsOn());
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_FALSE(named("MobileControls").getComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(on("Canvas/FadeInImage"));
    EXPECT_FALSE(enterImageShown());
    EXPECT_TRUE(on("Canvas/ExitEditButton"));
    engine::Vec3 p = named("Player").transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.z, -2, 1e-4);
    engine::Vec3 looking = named("Player/Head").transform().forward();
    // A yaw of 30 degrees turns forward to (sin 30, 0, cos 30), about (0.5, 0, 0.87). So x carries
    // the heading taken from the marker, and y at 0 shows that the head looks level.
    EXPECT_NEAR(looking.x, 0.5f, 1e-3);
    EXPECT_NEAR(looking.y, 0, 1e-3);
    // 2.9 s is 174 frames and the 0.2 s after it 12 more, so the two checks bracket the fade's end
    // between 2.9 and 3.1 s after the press.
    seconds(2.9);
    EXPECT_TRUE(on("Canvas/FadeInImage"));
    seconds(0.2);
    EXPECT_FALSE(on("Canvas/FadeInImage"));
    EXPECT_FALSE(controlsOn());  // the fade going gives nothing back
}

TEST_F(EditMode, LeavingGivesTheControlsBackAndClearsTheChoices) {
    play(1);
    press("Canvas/EnterEditMode");
    seconds(3.1);
    touchObject("Cafe_Floor");
    ASSERT_EQ(choices(), 1u);
    press("Canvas/ExitEditButton");
    frames(1);
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(on("Canvas/ExitEditButton"));
    EXPECT_FALSE(on("Picker"));
    EXPECT_EQ(choices(), 0u);
    EXPECT_TRUE(on("Canvas/MainPanel"));
    EXPECT_TRUE(named("MobileControls").getComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(on("TimeHandler"));
    // Fifteen seconds outlast the roughly eleven that level three needs below to reach its win
    // panel, so a missing win here can't be put down to stopping too early.
    seconds(15);
    EXPECT_FALSE(on("Canvas/WinPanel"));
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
}

TEST_F(EditMode, LeavingEndsLevelThreeTwoSecondsLaterEvenWithNothingChanged) {
    play(3);
    press("Canvas/EnterEditMode");
    press("Canvas/ExitEditButton");
    // The timer goes off at the press itself, before a single frame has run, while the success
    // sound waits about two seconds: silent at 1.9 s, played once by 2.1 s.
    EXPECT_FALSE(on("TimeHandler"));
    seconds(1.9);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    seconds(0.2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
    seconds(9);
    EXPECT_TRUE(on("Canvas/WinPanel"));
    // LevelCompleted holds the number after the level just won: 4 after level three, as it is 8
    // after level seven in the store tests.
    EXPECT_EQ(record().LevelCompleted, 4);
}

TEST_F(EditMode, TouchingASurfaceListsItsPaletteAndAChoiceIsAppliedAndKept) {
    // The names go into the record before the scene loads, because the surface builds its palette
    // from the record at the scene start.
    play(1, [](GameData& d) {
        d.CeilingTexture = {"Ceiling_Plain", "Ceiling_Wood", "Ceiling_Sky"};
    });
    press("Canvas/EnterEditMode");
    // The ceiling is touched at once, with the fade image still up, and the touch is expected to
    // reach it. The inner wall is different: ATouchOnTheUserInterfaceIsNoSurfaceTouch shows the
    // fade covering it.
    touchObject("Cafe_Ceiling");
    ASSERT_EQ(choices(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(choice(i).activeInHierarchy());
        auto* picture = choice(i).getComponent<engine::RawImage>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->texture,
                  named("Cafe_Ceiling").getComponent<game::GetTextures>()->textures[i]);
    }
    // Each choice names its texture, without the surface it belongs to.
    const char* names[] = {"Plain", "Wood", "Sky"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(choice(i).getComponentInChildren<engine::Text>(true)->text, names[i]);
    // The third choice has index 2, and that index, not the texture's name, is what is stored
    // under the surface's own key. It stays right only while the order of the surface's list
    // doesn't change.
    choice(2).getComponent<engine::Button>()->click();
    EXPECT_EQ(shows("Cafe_Ceiling"), "textures/MyTexture/Cafe_Ceiling/Ceiling_Sky.png");
    EXPECT_EQ(world->prefs().getInt("CurrentTextureCafe_Ceiling", -1), 2);
    EXPECT_FALSE(world->prefs().hasKey("CurrentTextureCafe_Floor"));

    // Touching another surface replaces the list.
    touchObject("Cafe_Floor");
    EXPECT_EQ(choices(), 1u);

    // The reloaded scene finds the ceiling's texture through the stored index 2. The floor has no
    // stored choice and falls back to the first entry of its list.
    restart();
    EXPECT_EQ(shows("Cafe_Ceiling"), "textures/MyTexture/Cafe_Ceiling/Ceiling_Sky.png");
    EXPECT_EQ(shows("Cafe_Floor"), "textures/MyTexture/Cafe_Floor/Floor_Checker.png");
}

TEST_F(EditMode, ABoughtTextureAddsOneChoiceToItsSurface) {
    play(1);
    press("Canvas/EnterEditMode");
    touchObject("Cafe_Floor");
    EXPECT_EQ(choices(), 1u);
    ui().OpenPaintPanel();
    press("Canvas/PaintPanel/Tabs/PaintTabButton1");
    press("Canvas/PaintPanel/PaintTab1/Floor_Marble");
    ui().ClosePaintPanel();
    // Touched again because a touch is what builds the list: the purchase has made the floor's
    // palette one longer, so the count goes from 1 to 2.
    touchObject("Cafe_Floor");
    EXPECT_EQ(choices(), 2u);
}

TEST_F(EditMode, TouchesThatAreNoSurfaceTouchLeaveTheChoicesInPlace) {
    play(1);
    press("Canvas/EnterEditMode");
    seconds(3.1);
    touchObject("Cafe_InnerWall");
    ASSERT_EQ(choices(), 1u);
    // A list rebuilt for the same wall would also count 1, so the count alone can't show that
    // nothing happened. The reference tests false once its object is destroyed, which tells the
    // old entry from a new one.
    engine::Ref<engine::GameObject> listed = &choice(0);

    touchObject("Counter");  // not editable
    touchPoint({640, 5});    // the sky: nothing there
    touchPoint({5, 715});    // nothing there either
    EXPECT_EQ(choices(), 1u);
    EXPECT_TRUE(listed);
}

TEST_F(EditMode, ATouchOnTheUserInterfaceIsNoSurfaceTouch) {
    // The floor starts on entry 1, Floor_Wood, so that pressing the first choice later makes a
    // visible change to entry 0.
    world->prefs().setInt("CurrentTextureCafe_Floor", 1);
    play(1, [](GameData& d) { d.FloorTexture = {"Floor_Checker", "Floor_Wood"}; });
    press("Canvas/EnterEditMode");
    touchObject("Cafe_InnerWall");  // the fade image still covers it
    EXPECT_EQ(choices(), 0u);
    seconds(3.1);
    touchObject("Cafe_Floor");
    ASSERT_EQ(choices(), 2u);
    engine::Ref<engine::GameObject> listed = &choice(0);

    // The list moved so that its first choice lies over the inner wall: a touch there
    // presses the choice and lists nothing anew.
    auto* list = named(kChoices).getComponent<engine::RectTransform>();
    // With anchors and pivot all at one half, the list is centred in its parent at 100 by 100,
    // which puts its first choice over the inner wall as the camera sees it.
    list->anchorMin = list->anchorMax = list->pivot = {0.5f, 0.5f};
    list->sizeDelta = {100, 100};
    // One frame lets the new layout take effect before the tap is aimed at it.
    frames(1);
    touchObject("Cafe_InnerWall");
    EXPECT_EQ(choices(), 2u);
    EXPECT_TRUE(listed);
    EXPECT_EQ(shows("Cafe_Floor"), "textures/MyTexture/Cafe_Floor/Floor_Checker.png");
    EXPECT_EQ(world->prefs().getInt("CurrentTextureCafe_Floor"), 0);
}

TEST_F(EditMode, ASurfaceWithAnEmptyPaletteListsNothing) {
    play(1);
    press("Canvas/EnterEditMode");
    touchObject("Cafe_Floor");
    ASSERT_EQ(choices(), 1u);
    // A tagged surface still counts as a surface touch, so the floor's entry is cleared although
    // there is nothing to put in its place. The counter in the test above isn't editable and
    // leaves the list alone.
    touchObject("NotASurface");  // tagged, but not one of the café's four
    EXPECT_EQ(choices(), 0u);
}

TEST_F(EditMode, ThePickerDoesNothingOutsideEditMode) {
    play(1);
    ASSERT_FALSE(on("Picker"));
    engine::Camera* cam = engine::Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    // The camera is aimed by hand at the ground ahead, from a height of 1.6. With the floor out of
    // view the tap would miss it, and the empty list would prove nothing about edit mode being
    // off.
    cam->transform().setPosition({0, 1.6f, 0});
    cam->transform().lookAt({0, 0.05f, 5});
    touchObject("Cafe_Floor");
    EXPECT_EQ(choices(), 0u);
}

}  // namespace
}  // namespace shops_test
