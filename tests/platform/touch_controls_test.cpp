// On-screen controls write the named axes that the character and the cars read: from
// touches on the stick, the look area and the pedals, and from the keyboard; nothing while
// their canvas is hidden.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "tests/platform/fixture.h"

using namespace platform_tests;

namespace {

struct Controls : ::testing::Test {
    EngineWorld w;
    engine::Input* in = nullptr;
    void SetUp() override {
        // Stick on the left half, look area on the right half; pedals on their own canvas.
        ASSERT_TRUE(w.scene(
            canvas("Walk", box("Stick", -320, 0, 640, 720,
                               R"({"type": "Image", "color": [1, 1, 1, 0]},
                                  {"type": "TouchStick", "radius": 100})") +
                               "," +
                               box("Look", 320, 0, 640, 720,
                                   R"({"type": "Image", "color": [1, 1, 1, 0]},
                                      {"type": "TouchLookArea", "sensitivity": 0.5})")) +
            "," +
            R"({"name": "Car", "components": [{"type": "Canvas"}, {"type": "RectTransform"},
                {"type": "DrivingControls"}], "children": [)" +
            box("Gas", 500, -250, 100, 100, R"({"type": "Image"}, {"type": "TouchAxisButton",
                "axis": "Throttle", "value": 1})") +
            "," +
            box("Left", -500, -250, 100, 100, R"({"type": "Image"}, {"type": "TouchAxisButton",
                "axis": "Steer", "value": -1})") +
            "]}," +
            canvas("Form",
                   box("Field", 0, 300, 200, 40, R"({"type": "Image"}, {"type": "InputField"})"),
                   9)));
        in = w.world().get<engine::Input>();
        w.get<engine::Canvas>("Car")->setEnabled(false);
        w.frames(1);
    }
};

}  // namespace

TEST_F(Controls, TheStickFollowsTheFingerAndTheLookAreaItsMovement) {
    in->touchDown(1, {300, 400});
    in->touchDown(2, {900, 400});
    w.frames(1);
    in->touchMove(1, {350, 300});  // right 50, up 100 (past the full radius)
    in->touchMove(2, {920, 390});
    w.frames(1);
    float h = in->axis("Horizontal"), v = in->axis("Vertical");
    EXPECT_NEAR(std::sqrt(h * h + v * v), 1.0f, 1e-4f);
    EXPECT_NEAR(h / v, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(in->axis("LookX"), 10);  // 20 px x 0.5
    EXPECT_FLOAT_EQ(in->axis("LookY"), 5);   // 10 px up x 0.5
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("LookX"), 0);  // no movement this frame
    in->touchUp(1, {350, 300});
    w.frames(2);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0);
}

TEST_F(Controls, KeysWalkAndHidingTheCanvasStopsTheCharacter) {
    in->setKey(engine::Key::W, true);
    in->setKey(engine::Key::D, true);
    w.frames(1);
    EXPECT_NEAR(in->axis("Vertical"), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(in->axis("Horizontal"), std::sqrt(0.5f), 1e-5f);
    w.get<engine::Canvas>("Walk")->setEnabled(false);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0);
    // Driving now: the same keys go to the car's axes only once its controls show.
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0);
    w.get<engine::Canvas>("Car")->setEnabled(true);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1);
    EXPECT_FLOAT_EQ(in->axis("Steer"), 1);
}

TEST_F(Controls, PedalsHoldTheirAxisWhileTouched) {
    w.get<engine::Canvas>("Walk")->setEnabled(false);
    w.get<engine::Canvas>("Car")->setEnabled(true);
    w.frames(1);
    in->touchDown(3, {640 + 500, 360 + 250});
    in->touchDown(4, {640 - 500, 360 + 250});
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1);
    EXPECT_FLOAT_EQ(in->axis("Steer"), -1);
    EXPECT_FLOAT_EQ(in->axis("Brake"), 0);
    in->touchUp(3, {640 + 500, 360 + 250});
    w.frames(2);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0);
    EXPECT_FLOAT_EQ(in->axis("Steer"), -1);
}

TEST_F(Controls, KeysTypeIntoAFocusedFieldInsteadOfWalking) {
    auto* field = w.get<engine::InputField>("Form/Field");
    field->activate();
    in->setKey(engine::Key::W, true);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0);
    field->deactivate();
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 1);
}
