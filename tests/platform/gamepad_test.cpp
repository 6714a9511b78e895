// A game controller, fed as the platform feeds it: the sticks and triggers reach the same
// named axes as touches and keys, pad buttons press the controls that name them, and the
// D-pad moves a visible focus through menus.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pad_navigation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/platform/fixture.h"

using engine::PadAxis;
using engine::PadButton;
using namespace platform_tests;

namespace {

constexpr int kPad = 7;

struct Pad : ::testing::Test {
    EngineWorld w;
    engine::Input* in = nullptr;
    std::map<std::string, int> clicks;

    std::string button(const std::string& name, float x, float y, const std::string& pad = "") {
        return box(
            name, x, y, 160, 60,
            R"({"type": "Image"}, {"type": "Button"})" +
                (pad.empty() ? "" : R"(, {"type": "PadShortcut", "button": ")" + pad + "\"}"));
    }
    void SetUp() override {
        ASSERT_TRUE(
            w.scene(canvas("Walk", box("Stick", -320, 0, 640, 720,
                                       R"({"type": "Image", "color": [1, 1, 1, 0]},
                                  {"type": "TouchStick"})") +
                                       "," +
                                       box("Look", 320, 0, 640, 720,
                                           R"({"type": "Image", "color": [1, 1, 1, 0]},
                                      {"type": "TouchLookArea", "padTurnSpeed": 60})")) +
                    "," +
                    R"({"name": "Car", "components": [{"type": "Canvas", "sortingOrder": 1},
                {"type": "RectTransform"}, {"type": "DrivingControls"}]},)" +
                    canvas("Menu",
                           button("Play", 0, 100) + "," + button("Shop", -300, 0) + "," +
                               button("Options", 300, 0) + "," + button("Quit", 0, -100, "East"),
                           2) +
                    "," +
                    canvas("Panel",
                           box("Backdrop", 0, 0, 1280, 720, R"({"type": "Image"})") + "," +
                               button("Interact", 400, -250, "South") + "," +
                               button("Close", 400, 250, "East"),
                           3)));
        for (const char* name : {"Menu/Play", "Menu/Shop", "Menu/Options", "Menu/Quit",
                                 "Panel/Interact", "Panel/Close"})
            w.get<engine::Button>(name)->onClick.addListener([this, name] { ++clicks[name]; });
        in = w.world().get<engine::Input>();
        in->pads().added(kPad);
        w.get<engine::Canvas>("Car")->setEnabled(false);
        w.get<engine::Canvas>("Panel")->setEnabled(false);
        w.frames(1);
    }
    void press(PadButton b) {
        in->pads().setButton(kPad, b, true);
        w.frames(1);
        in->pads().setButton(kPad, b, false);
        w.frames(1);
    }
    engine::Button* focused() { return w.world().get<engine::PadNavigation>()->focused(); }
};

}  // namespace

TEST_F(Pad, SticksWalkAndLookTriggersDriveAndUnpluggingLetsGo) {
    in->pads().setAxis(kPad, PadAxis::LeftX, 0.6f);
    in->pads().setAxis(kPad, PadAxis::LeftY, 0.8f);  // a full tilt, up and to the right
    in->pads().setAxis(kPad, PadAxis::RightX, 1.0f);
    w.frames(1);
    EXPECT_NEAR(in->axis("Horizontal"), 0.6f, 1e-4f);
    EXPECT_NEAR(in->axis("Vertical"), 0.8f, 1e-4f);
    EXPECT_NEAR(in->axis("LookX"), 1.0f, 1e-3f);  // 60 per second over one 1/60 s frame
    EXPECT_FLOAT_EQ(in->axis("LookY"), 0);

    // A stick resting a little off centre is still.
    in->pads().setAxis(kPad, PadAxis::LeftX, 0.1f);
    in->pads().setAxis(kPad, PadAxis::LeftY, -0.12f);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Horizontal"), 0);
    EXPECT_FLOAT_EQ(in->axis("Vertical"), 0);

    // In the car: the right trigger drives, the left brakes, the stick steers and reverses.
    w.get<engine::Canvas>("Walk")->setEnabled(false);
    w.get<engine::Canvas>("Car")->setEnabled(true);
    in->pads().setAxis(kPad, PadAxis::RightTrigger, 1.0f);
    in->pads().setAxis(kPad, PadAxis::LeftTrigger, 0.55f);
    in->pads().setAxis(kPad, PadAxis::LeftX, -1.0f);
    in->pads().setAxis(kPad, PadAxis::LeftY, 0);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1);
    EXPECT_FLOAT_EQ(in->axis("Steer"), -1);
    EXPECT_NEAR(in->axis("Brake"), 0.5f, 1e-4f);
    in->pads().setAxis(kPad, PadAxis::RightTrigger, 0);
    in->pads().setAxis(kPad, PadAxis::LeftX, 0);
    in->pads().setAxis(kPad, PadAxis::LeftY, -1.0f);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), -1);

    // Pulled out mid-drive: nothing stays held, and a second pad's events count only once
    // it is announced.
    in->pads().removed(kPad);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0);
    EXPECT_FLOAT_EQ(in->axis("Brake"), 0);
    in->pads().setAxis(kPad + 1, PadAxis::RightTrigger, 1.0f);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 0);
    in->pads().added(kPad + 1);
    in->pads().setAxis(kPad + 1, PadAxis::RightTrigger, 1.0f);
    w.frames(1);
    EXPECT_FLOAT_EQ(in->axis("Throttle"), 1);
}

TEST_F(Pad, AButtonPressesTheShownControlThatNamesItTheLatestFirst) {
    press(PadButton::East);
    EXPECT_EQ(clicks["Menu/Quit"], 1);
    // A panel over the menu: its Back wins, and its South presses its own button.
    w.get<engine::Canvas>("Panel")->setEnabled(true);
    w.frames(1);
    press(PadButton::East);
    press(PadButton::South);
    EXPECT_EQ(clicks["Panel/Close"], 1);
    EXPECT_EQ(clicks["Panel/Interact"], 1);
    EXPECT_EQ(clicks["Menu/Quit"], 1);
    // A control that would take no tap (switched off) takes no pad button either.
    w.get<engine::Button>("Panel/Interact")->interactable = false;
    press(PadButton::South);
    EXPECT_EQ(clicks["Panel/Interact"], 1);
    // Held down, a button presses once.
    in->pads().setButton(kPad, PadButton::East, true);
    w.frames(5);
    in->pads().setButton(kPad, PadButton::East, false);
    w.frames(1);
    EXPECT_EQ(clicks["Panel/Close"], 2);
}

TEST_F(Pad, TheDpadMovesAVisibleFocusThatSouthPresses) {
    EXPECT_EQ(focused(), nullptr);
    press(PadButton::DpadUp);  // the first press shows the focus nearest the middle
    ASSERT_NE(focused(), nullptr);
    std::string first = focused()->gameObject().name();
    EXPECT_TRUE(first == "Play" || first == "Quit") << first;
    const struct {
        PadButton move;
        const char* lands;
    } path[] = {{PadButton::DpadUp, "Play"},       {PadButton::DpadUp, "Play"},
                {PadButton::DpadDown, "Quit"},     {PadButton::DpadLeft, "Shop"},
                {PadButton::DpadRight, "Options"}, {PadButton::DpadLeft, "Shop"}};
    for (const auto& step : path) {
        press(step.move);
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->gameObject().name(), step.lands);
    }
    // The ring is drawn around the focused control, on top of everything.
    const auto& items = w.world().get<engine::UiSystem>()->buildDrawList();
    ASSERT_GE(items.size(), 4u);
    engine::Rect shop = w.get<engine::RectTransform>("Menu/Shop")->screenRect();
    EXPECT_LT(items.back().rect.x, shop.xMax() + 20);
    EXPECT_GT(items.back().rect.xMax(), shop.xMax());

    press(PadButton::South);
    EXPECT_EQ(clicks["Menu/Shop"], 1);
    // A panel opened over the menu covers its controls: the focus leaves them.
    w.get<engine::Canvas>("Panel")->setEnabled(true);
    w.frames(1);
    EXPECT_EQ(focused(), nullptr);
    press(PadButton::DpadDown);
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->gameObject().parent()->name(), "Panel");
    // A finger on the screen puts the focus away.
    in->touchDown(1, {100, 100});
    w.frames(1);
    EXPECT_EQ(focused(), nullptr);
}
