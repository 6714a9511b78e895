// The café's double door in the shipped town: the east leaf stands open or shut with the
// door the game turns, whichever leaf the player presses, and whoever opens it.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/gameplay/interact.h"
#include "tests/world/shipped_town.h"

namespace world_test {
namespace {

class CafeDoor : public ShippedTown {
  public:
    // Aims the player's eye from `eye` at `target` and presses the interact button.
    void pressLookingAt(Vec3 eye, Vec3 target) {
        engine::Camera* cam = engine::Camera::main(world());
        ASSERT_NE(cam, nullptr);
        cam->transform().setPosition(eye);
        cam->transform().lookAt(target);
        world().findComponents<game::Interact>().at(0)->Interaction();
        frames(1);
    }
    bool shut() {
        return game::doorIsShut(at("Town/Cafe/DoorHinge/Door").transform().localRotation());
    }
    Vec3 centre(const std::string& leaf) {
        return at(leaf).getComponent<engine::BoxCollider>()->worldShape().center;
    }
};

TEST_F(CafeDoor, EitherLeafTurnsBothAndTheEastOneSwingsInByItsOwnJamb) {
    play(1);
    const std::string east = "Town/Cafe/DoorHingeEast/DoorEast";
    EXPECT_EQ(at(east).tag(), "Interactable") << "it lights up as the door does";
    const Vec3 shutAt = centre(east);
    EXPECT_NEAR(shutAt.z, 10.15f, 0.1f) << "shut, it spans its half of the doorway";

    pressLookingAt(shutAt + Vec3{0, 0, -2}, shutAt);  // from the pavement
    EXPECT_FALSE(shut());
    EXPECT_GT(centre(east).z, 10.8f) << "it swings into the café";
    EXPECT_GT(centre(east).x, 22.0f) << "and stands along its own jamb";

    const Vec3 west = centre("Town/Cafe/DoorHinge/Door");
    pressLookingAt(west + Vec3{1.5f, 0, 0}, west);  // the other leaf, from inside
    EXPECT_TRUE(shut());
    EXPECT_LT(engine::distance(centre(east), shutAt), 1e-3f);
}

TEST_F(CafeDoor, ACustomerAtTheDoorOpensBothLeaves) {
    game::GameManager::instance->Gdata->GameObjects.push_back("PC_1");  // one customer
    play(8);
    game::GamePlayHandler::instance->CafeIsOpen = true;
    for (int i = 0; i < 60 * 60 && shut(); ++i)
        frames(1);
    ASSERT_FALSE(shut()) << "no customer came to the door in a minute";
    EXPECT_GT(centre("Town/Cafe/DoorHingeEast/DoorEast").z, 10.8f);
}

}  // namespace
}  // namespace world_test
