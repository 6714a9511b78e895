// Walking and driving, placing the player, and the level dialogs that end levels 0, 6 and 7,
// plus the shop panels' plain opening, closing and tabs.
#include "engine/audio/audio_source.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/minimap.h"
#include "gameplay_fixture.h"

namespace gameplay_test {
namespace {

using engine::Vec3;

// Starts every test on foot in level 1 with the X8 in the record and the opening skipped. The car
// and its controller belong to the world, so the two pointers hold as long as that scene stays
// loaded.
class Driving : public GameplayTest {
  protected:
    void SetUp() override {
        play_and_skip(1, [](game::GameData& d) { d.GameObjects = {"X8"}; });
        car = &named("Car/X8/X8");
        vc = car->getComponent<engine::VehicleController>();
    }
    // Calls the director directly, so no camera has to be aimed at the car. The tests of the
    // interact button cover the way in by looking and pressing.
    void getIn() {
        director().CurrentCar = "X8";
        director().ShiftControlsFpsToCar("X8");
    }
    // The car rolls at `kmh` (it floats, so nothing slows it); its speed is measured over a step.
    void drive(float kmh) {
        // Dividing by 3.6 turns km/h into metres per second: 1.01 km/h becomes about 0.281 along
        // x.
        car->getComponent<engine::Rigidbody>()->setVelocity(Vec3{kmh / 3.6f, 0, 0});
        frames(2);
    }
    // The minimap follows one object, so comparing this pointer with the car or the player tells
    // who is being tracked.
    engine::GameObject* mapTarget() {
        return named("MiniMapCamera").getComponent<engine::Minimap>()->getTarget();
    }
    engine::GameObject* car = nullptr;
    engine::VehicleController* vc = nullptr;
};

TEST_F(Driving, GettingInHandsTheControlsToTheCar) {
    getIn();
    // Set on getting in, so a car with nothing beside it can be left again without waiting for a
    // sensor report.
    EXPECT_TRUE(director().CanGetOut);
    EXPECT_TRUE(vc->enabled());
    EXPECT_TRUE(vc->IsEngineRunning());
    EXPECT_TRUE(on("CarCamera"));
    EXPECT_TRUE(on("CarControls"));
    EXPECT_FALSE(on("Player"));
    EXPECT_EQ(mapTarget(), car);
    EXPECT_FALSE(ui().MobileControlCanvas->enabled());
    EXPECT_FALSE(on("Canvas/CarIndicator1"));
    EXPECT_FALSE(ui().CrossHair->enabled()) << "nothing is aimed at from the driver's seat";
}

TEST_F(Driving, GettingOutAtAStandstillPutsThePlayerAtTheExitPoint) {
    getIn();
    frames(2);
    director().GetOutCar();
    EXPECT_TRUE(on("Player"));
    Vec3 exit = named("Car/X8/X8/ExitPoint").transform().position();
    // Compared by distance, because the exit point's world position is worked out through the
    // car's hierarchy and may differ in the last digits.
    EXPECT_LT(engine::distance(director().Player->transform().position(), exit), 1e-4f);
    EXPECT_FALSE(vc->enabled());
    EXPECT_FALSE(vc->IsEngineRunning());
    EXPECT_TRUE(ui().CrossHair->enabled());
    EXPECT_FALSE(on("CarCamera"));
    EXPECT_FALSE(on("CarControls"));
    EXPECT_TRUE(ui().MobileControlCanvas->enabled());
    EXPECT_TRUE(on("Canvas/CarIndicator1"));
    EXPECT_EQ(mapTarget(), director().Player.get());
    EXPECT_FALSE(director().CanGetOut);

    // A second press: no car has a running controller any more.
    director().Player->transform().setPosition(Vec3{5, 0, 5});
    // The player was moved away from the exit point first, so a repeated exit would show as a jump
    // back to the car.
    director().GetOutCar();
    EXPECT_EQ(director().Player->transform().position(), (Vec3{5, 0, 5}));
}

TEST_F(Driving, TheCarMustBeAlmostStillToGetOut) {
    getIn();
    // 1.01 and 0.99 km/h lie on either side of the limit of 1 km/h, so a change to the limit or to
    // the unit conversion fails one half of this test.
    drive(1.01f);
    director().GetOutCar();
    EXPECT_TRUE(logged("Slow Car"));
    EXPECT_FALSE(on("Player"));
    // A refusal for speed leaves the flag alone, so the same request succeeds once the car has
    // slowed.
    EXPECT_TRUE(director().CanGetOut);
    drive(0.99f);
    director().GetOutCar();
    EXPECT_TRUE(on("Player"));
}

TEST_F(Driving, AnObstacleBesideTheCarIsTestedFirst) {
    getIn();
    director().CanGetOut = false;  // as the exit sensor reports
    // Nothing has driven the car here, so the refusal comes from the flag and not from the speed.
    director().GetOutCar();
    EXPECT_TRUE(logged("Not Enough Space"));
    EXPECT_FALSE(logged("Slow Car"));
    EXPECT_FALSE(on("Player"));
    // A refused exit must leave the car drivable, with the engine still running and the player
    // still off.
    EXPECT_TRUE(vc->IsEngineRunning());
}

TEST_F(GameplayTest, EnteringABuildingPlacesTheCharacterAndTakesTheControls) {
    play_and_skip(1);
    engine::GameObject* target = world->createObject("Inside");
    target->transform().setPosition(Vec3{12, 0, -7});
    // A turn that is not a multiple of 90 degrees shows up a swapped axis or a rotation that was
    // not copied.
    target->transform().setEulerAngles(Vec3{0, 135, 0});
    engine::GameObject* player = director().Player.get();
    director().OnEnteringBuilding(player, target);
    EXPECT_EQ(player->transform().position(), (Vec3{12, 0, -7}));
    EXPECT_EQ(player->transform().rotation(), target->transform().rotation());
    engine::Quat head = player->child(0)->transform().rotation();
    // The absolute dot product of two unit quaternions is 1 when they describe the same rotation.
    // The sign is dropped because q and -q turn a thing the same way. This checks that the
    // player's first child ends up facing as the target does, not only the body.
    EXPECT_NEAR(std::fabs(head.x * target->transform().rotation().x +
                          head.y * target->transform().rotation().y +
                          head.z * target->transform().rotation().z +
                          head.w * target->transform().rotation().w),
                1.0f, 1e-5f);
    // Both the collider-based controller and the first-person input are off while the fade image
    // is up.
    EXPECT_FALSE(player->getComponent<engine::CharacterController>()->enabled());
    EXPECT_FALSE(player->getComponent<engine::FirstPersonController>()->enabled());
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_FALSE(ui().MobileControlCanvas->enabled());
    EXPECT_TRUE(on("Canvas/FadeInImage"));
    // Hands the controls back by a direct call, with no wait for the fade to end.
    director().PlayerControlsOnOff(true);
    EXPECT_TRUE(player->getComponent<engine::CharacterController>()->enabled());
    EXPECT_TRUE(on("Canvas/MainPanel"));
}

TEST_F(GameplayTest, TheDealersDealChargesWhateverTheBalanceAndEndsLevelZero) {
    // The deal costs 50000, so this balance cannot cover it and the record ends at 20000 - 50000 =
    // -30000.
    play_and_skip(0, [](game::GameData& d) { d.Cash = 20000; });
    ui().OpenLevel0Panel();
    EXPECT_FALSE(named("Levels/Level0/L0_0").getComponent<engine::AudioSource>()->enabled());
    EXPECT_TRUE(on("Canvas/Level0Panel"));
    EXPECT_FALSE(on("Canvas/MainPanel"));
    // The panel slows time almost to a stop, without setting the scale to zero.
    EXPECT_FLOAT_EQ(timeScale(), 0.0001f);

    ui().CloseLevel0Panel();  // the player accepts
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(on("Canvas/Level0Panel"));
    // The player is moved as soon as the panel closes, under the fade image, and not when the fade
    // ends.
    EXPECT_EQ(director().Player->transform().position(), (Vec3{30, 0, 30}));
    EXPECT_TRUE(on("Canvas/FadeInImage"));
    // The waits fall just before and just after each moment: 3.9 s is 234 frames, and the next 0.2
    // s adds 12, which passes frame 240.
    seconds(3.9);
    EXPECT_EQ(ui().pendingCashChanges(), 0u);
    seconds(0.2);  // 4 s: the deal is paid, the controls come back
    // The payment is queued at this point and reaches the record later, which is why the balance
    // is read only after another second.
    EXPECT_EQ(ui().pendingCashChanges(), 1u);
    EXPECT_FALSE(on("Canvas/FadeInImage"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
    seconds(1);
    EXPECT_EQ(record().Cash, -30000);
    // The waits now add up to 3.9 + 0.2 + 1 + 2.8 = 7.9 s, just short of the success sound.
    seconds(2.8);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    seconds(0.2);  // 8 s after accepting
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
    // About 15 s after accepting, the win panel is up and the finished level is counted in the
    // record.
    seconds(7);
    EXPECT_TRUE(on("Canvas/WinPanel"));
    EXPECT_EQ(record().LevelCompleted, 1);
}

TEST_F(GameplayTest, ClosingTheLogoDesignerEndsLevelSevenOnlyAfterThePurchase) {
    play_and_skip(7);
    ui().OpenLevel7Panel();
    EXPECT_TRUE(on("Canvas/Level7Panel"));
    EXPECT_FALSE(on("Canvas/MainPanel"));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);  // the shop does not pause
    ui().CloseLevel7Panel();
    EXPECT_FALSE(on("Canvas/Level7Panel"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
    // Longer than the delay of about one second before the success sound, so silence here means
    // that the level did not end.
    seconds(3);
    EXPECT_TRUE(on("TimeHandler"));
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);

    ui().OpenLevel7Panel();
    ui().PurchaseLogoBtn->interactable = false;  // what buying the logo leaves behind
    ui().CloseLevel7Panel();
    // The level's clock object goes off at once, while the sound follows about a second later,
    // between the checks at 0.9 s and 1.1 s.
    EXPECT_FALSE(on("TimeHandler"));
    seconds(0.9);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 0);
    seconds(0.2);
    EXPECT_EQ(effectCount("LevelSuccessClip"), 1);
}

TEST_F(GameplayTest, ClosingTheOnlineStoreEndsLevelSixOnly) {
    // Level 5 is the control: the same panel opens and closes there without ending anything.
    for (int level : {6, 5}) {
        play_and_skip(level);
        // Audio reports pile up over the whole test, so each round counts only what was added
        // since its own start.
        int before = effectCount("LevelSuccessClip");
        ui().OpenOnlinePanel();
        EXPECT_TRUE(on("Canvas/OnlinePanel"));
        EXPECT_FALSE(on("Canvas/MainPanel"));
        ui().CloseOnlinePanel();
        EXPECT_FALSE(on("Canvas/OnlinePanel"));
        EXPECT_TRUE(on("Canvas/MainPanel"));
        EXPECT_EQ(on("TimeHandler"), level != 6);
        // Both levels wait equally long, so the missing sound in level 5 is not just a matter of
        // looking too early.
        seconds(4.1);
        EXPECT_EQ(effectCount("LevelSuccessClip") - before, level == 6 ? 1 : 0) << level;
        ui().Restart();
    }
}

TEST_F(GameplayTest, TheComputerCounterDisablesItsButtonWhenTheComputerIsTheFirstOwned) {
    struct Case {
        std::vector<std::string> owned;
        // The position in the list decides, not mere presence: "My" first disables the button even
        // with "PC_1" behind it, while "PC_1" first leaves it usable. The empty list checks that a
        // missing first entry is handled.
        bool interactable;
    } cases[] = {{{}, true}, {{"My"}, false}, {{"My", "PC_1"}, false}, {{"PC_1", "My"}, true}};
    for (const auto& c : cases) {
        // Each case loads the scene again with its own list, so no button state carries over from
        // the case before.
        play_and_skip(4, [&](game::GameData& d) { d.GameObjects = c.owned; });
        ui().OpenLevel4Panel();
        EXPECT_TRUE(on("Canvas/Level4Panel"));
        EXPECT_FALSE(on("Canvas/MainPanel"));
        EXPECT_EQ(ui().PurchaseComputerBtn->interactable, c.interactable) << c.owned.size();
        ui().CloseLevel4Panel();
        EXPECT_FALSE(on("Canvas/Level4Panel"));
        EXPECT_TRUE(on("Canvas/MainPanel"));
    }
}

TEST_F(GameplayTest, ShopTabsShowOneAtATime) {
    play_and_skip(6);
    ui().OpenOnlinePanel();
    ui().OnlineStorePanelOnOff(2);
    // A tab counts as on only if its parents are active too, so this loop also needs the online
    // panel itself to be open.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(on("Canvas/OnlinePanel/StoreTab" + std::to_string(i)), i == 2) << i;
    // Opened while the online panel is still up, since nothing here closes that one first. The
    // minimap is hidden for as long as the paint panel is open.
    ui().OpenPaintPanel();
    EXPECT_FALSE(ui().MiniMap->enabled());
    ui().PaintPanelOnOff(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(on("Canvas/PaintPanel/PaintTab" + std::to_string(i)), i == 3) << i;
    ui().ClosePaintPanel();
    EXPECT_TRUE(ui().MiniMap->enabled());
    EXPECT_FALSE(on("Canvas/PaintPanel"));
    ui().OpenPawnPanel();
    EXPECT_TRUE(on("Canvas/PawnPanel"));
    ui().ClosePawnPanel();
    EXPECT_FALSE(on("Canvas/PawnPanel"));
    EXPECT_TRUE(on("Canvas/MainPanel"));
}

TEST_F(GameplayTest, OwnedFloorTexturesShownAtStartHaveTheirButtonsDisabled) {
    // Uses play() without the skip, because the buttons must already be right after the level's
    // first frame.
    play(1, [](game::GameData& d) { d.FloorTexture = {"Floor_Wood", "Floor_Marble"}; });
    EXPECT_EQ(ui().TexturePurchasingButton.size(), 2u);
    // The first name is the floor's starting texture, which no button sells.
    EXPECT_TRUE(
        named("Canvas/TextureShelf/Floor_Wood").getComponent<engine::Button>()->interactable);
    EXPECT_FALSE(
        named("Canvas/TextureShelf/Floor_Marble").getComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace gameplay_test
