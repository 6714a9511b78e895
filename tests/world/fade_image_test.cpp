// The darkening fade image: opaque at once, about 63 % dark after 1 s and 98 % after 4 s,
// and back to white each time it is switched off.
#include <cmath>

#include "engine/ui/graphic.h"
#include "world_fixture.h"

namespace world_test {
namespace {

class FadeImage : public WorldTest {
  protected:
    void SetUp() override { play(0); }
    engine::GameObject& fade() { return named("Canvas/FadeInImage"); }
    engine::Color colour() { return fade().getComponent<engine::Image>()->color; }
};

TEST_F(FadeImage, DarkensFromWhiteTowardBlackAtOnceOpaque) {
    // Starts at alpha 0, so the check below proves that showing the image makes it opaque.
    fade().getComponent<engine::Image>()->color = {1, 1, 1, 0};  // authored see-through
    fade().setActive(true);
    frames(1);
    engine::Color c = colour();
    EXPECT_FLOAT_EQ(c.a, 1) << "opaque from the first frame";
    EXPECT_NEAR(c.r, 1 - 1 / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(c.r, c.g);
    EXPECT_FLOAT_EQ(c.r, c.b);

    // With the frame above this makes 60 steps. Keeping 59/60 of the brightness each time leaves
    // about 0.365 against exp(-1) = 0.368, which the tolerance covers.
    seconds(1 - 1 / 60.0);
    EXPECT_NEAR(colour().r, std::exp(-1.0f), 0.01f) << "about 63 % of the way after 1 s";
    seconds(3);
    EXPECT_NEAR(colour().r, std::exp(-4.0f), 0.003f) << "about 98 % after 4 s";
    EXPECT_FLOAT_EQ(colour().a, 1);
}

TEST_F(FadeImage, ShownAgainItStartsFromWhite) {
    fade().setActive(true);
    seconds(2);
    ASSERT_LT(colour().r, 0.2f);
    fade().setActive(false);
    // Checked with no frame in between: switching off must reset the colour itself, not a later
    // update.
    EXPECT_EQ(colour(), engine::Color::white());
    seconds(1);
    EXPECT_EQ(colour(), engine::Color::white()) << "nothing changes while it is hidden";

    fade().setActive(true);
    frames(1);
    EXPECT_NEAR(colour().r, 1 - 1 / 60.0f, 1e-4f);
}

TEST_F(FadeImage, AFrameLongerThanASecondGoesStraightToBlack) {
    fade().setActive(true);
    // In one step of 1.5 s an unclamped blend would overshoot to 1 - 1.5 = -0.5, so exact black
    // shows the share is held at 1.
    world->step(1.5);
    EXPECT_EQ(colour(), engine::Color::black());
}

TEST_F(FadeImage, TheDoorZonesUseItAndItIsWhiteForTheNextVisit) {
    walkInto("Doors/HomeDoor");
    seconds(3);
    EXPECT_LT(colour().r, 0.1f);
    // 3 + 1.1 s passes the zone's 4 s wait, so the zone has switched the image off by now.
    seconds(1.1);
    EXPECT_FALSE(fade().activeSelf());
    EXPECT_EQ(colour(), engine::Color::white());
}

}  // namespace
}  // namespace world_test
