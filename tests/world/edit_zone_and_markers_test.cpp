// The edit-mode zone shows the edit-mode button while the player stands in it; the markers
// bob between where they were placed and their end value for as long as the scene runs.
#include "engine/physics/rigidbody.h"
#include "engine/ui/graphic.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using engine::Vec3;

class EditZone : public WorldTest {
  protected:
    bool buttonShown() {
        return named("Canvas/EnterEditMode").getComponent<engine::Image>()->enabled();
    }
};

TEST_F(EditZone, TheButtonShowsWhileThePlayerStandsInside) {
    play(0);
    const Vec3 outside = player().transform().position();
    ASSERT_FALSE(buttonShown());
    walkInto("EditZone");
    EXPECT_TRUE(buttonShown());
    frames(30);
    EXPECT_TRUE(buttonShown()) << "standing inside keeps it";
    walkTo(outside + Vec3{0, 1, 0});
    EXPECT_FALSE(buttonShown());
}

TEST_F(EditZone, OtherCollidersChangeNothing) {
    play(0);
    auto crate = [&](const char* tag) {
        engine::GameObject* c = world->createObject(std::string("Crate-") + tag);
        c->setTag(tag);
        c->addComponent<engine::BoxCollider>();
        c->addComponent<engine::Rigidbody>()->isKinematic = true;
        c->transform().setPosition(where("EditZone"));
        frames(2);
        return c;
    };
    engine::GameObject* customer = crate("Customer");
    EXPECT_FALSE(buttonShown());
    crate("player");
    EXPECT_FALSE(buttonShown()) << "tags are exact";
    crate("Player");
    EXPECT_TRUE(buttonShown()) << "the same crate tagged Player shows it";

    customer->transform().setPosition({0, 1, -200});
    frames(2);
    EXPECT_TRUE(buttonShown()) << "a customer leaving does not hide it";
}

class Markers : public WorldTest {
  protected:
    Vec3 at(const char* marker) {
        return named(std::string("MarkerAnchor/") + marker).transform().localPosition();
    }
};

TEST_F(Markers, EachBobsOneCoordinateToItsEndValueAndBackForEver) {
    struct Case {
        const char* marker;
        Vec3 placed;  // as authored
        int axis;
        float end;
    };
    const Case cases[] = {{"OverCafe", {11, 0, 0}, 0, 12},
                          {"OverCar", {0, 3, 5}, 1, 4},
                          {"OverGoal", {2, 0.5f, 0}, 1, 1}};
    play(0);  // the markers start with the scene's first frame

    // The scene's first two frames ran; check at whole marks of the 0.6 s legs from there.
    auto check = [&](double t, float progress) {
        for (int i = 0; i < 3; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(c.marker) + " at " + std::to_string(t) + " s");
            Vec3 want = c.placed;
            want[c.axis] = c.placed[c.axis] + (c.end - c.placed[c.axis]) * progress;
            Vec3 got = at(c.marker);
            EXPECT_NEAR(got.x, want.x, 2e-3f);
            EXPECT_NEAR(got.y, want.y, 2e-3f);
            EXPECT_NEAR(got.z, want.z, 2e-3f);
        }
    };
    frames(16);  // 0.3 s: the default ease-out has gone three quarters of the way
    check(0.3, 0.75f);
    frames(18);
    check(0.6, 1);
    frames(18);  // 0.9 s: the way back replays the way there, so it is where it was at 0.3 s
    check(0.9, 0.75f);
    frames(18);  // 1.2 s: back where placed
    check(1.2, 0);
    seconds(60);  // 61.2 s: 102 legs, so again at the start
    check(61.2, 0);
    frames(36);
    check(61.8, 1);
}

TEST_F(Markers, AMarkerPlacedAtItsEndValueStaysStill) {
    const Vec3 placed{3, 1, 0};  // as authored
    play(0);
    for (int i = 0; i < 40; ++i) {
        frames(3);
        EXPECT_EQ(at("AlreadyThere"), placed);
    }
}

}  // namespace
}  // namespace world_test
