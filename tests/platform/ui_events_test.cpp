// The event system: touches reach the topmost control; hidden, covered, disabled-canvas and
// non-interactable controls do nothing; button listeners authored in the scene stay when
// run-time listeners are removed.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "tests/platform/fixture.h"

using namespace platform_tests;

namespace {

// A button that adds `n` to the Probe on "Target" when clicked (an authored call).
std::string button(const std::string& name, float x, float y, int n,
                   const std::string& extra = "") {
    return box(name, x, y, 200, 80,
               R"({"type": "Image"}, {"type": "Button")" + extra +
                   R"(, "onClick": [{"target": "Target", "component": "Probe", "op": "Add",
                   "arg": )" +
                   std::to_string(n) + "}]}");
}

struct Events : ::testing::Test {
    EngineWorld w;
    testing_support::Probe* probe = nullptr;
    engine::EventSystem* es() { return w.world().get<engine::EventSystem>(); }
    void load(const std::string& canvases) {
        ASSERT_TRUE(
            w.scene(R"({"name": "Target", "components": [{"type": "Probe"}]},)" + canvases));
        probe = w.get<testing_support::Probe>("Target");
        w.frames(1);
    }
    std::string tap(float x, float y) { return es()->tap({x, y}); }
};

}  // namespace

TEST_F(Events, TheTopmostControlTakesTheTap) {
    // Two overlapping buttons on two canvases; the higher sort order is on top even though
    // it comes first in the hierarchy. Inside a canvas, later siblings are on top.
    load(canvas("High", button("B", 0, 0, 1), 5) + "," +
         canvas("Low", button("A", 0, 0, 10) + "," + button("A2", 300, 0, 100) + "," +
                           button("A3", 350, 0, 1000)));
    EXPECT_EQ(tap(640, 360), "High/B");
    EXPECT_EQ(probe->counter, 1);
    EXPECT_EQ(tap(640 + 320, 360), "Low/A3");  // A2 and A3 overlap here; A3 comes later
    EXPECT_EQ(probe->counter, 1001);
    EXPECT_EQ(tap(10, 10), "");  // nothing there
}

TEST_F(Events, HiddenCoveredDisabledAndNonInteractableControlsDoNothing) {
    struct Case {
        const char* name;
        std::function<void(EngineWorld&)> setup;
    };
    const Case cases[] = {
        {"inactive object", [](EngineWorld& w) { w.at("C/B")->setActive(false); }},
        {"disabled canvas", [](EngineWorld& w) { w.get<engine::Canvas>("C")->setEnabled(false); }},
        {"not interactable",
         [](EngineWorld& w) { w.get<engine::Button>("C/B")->interactable = false; }},
        {"button switched off",
         [](EngineWorld& w) { w.get<engine::Button>("C/B")->setEnabled(false); }},
        {"covered by a panel", [](EngineWorld& w) { w.at("Cover")->setActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineWorld fresh;
        ASSERT_TRUE(fresh.scene(
            R"({"name": "Target", "components": [{"type": "Probe"}]},)" +
            canvas("C", button("B", 0, 0, 1)) + "," +
            R"({"name": "Cover", "active": false, "components": [{"type": "Canvas", "sortingOrder": 3},
                {"type": "RectTransform"}], "children": [)" +
            box("Panel", 0, 0, 1280, 720, R"({"type": "Image", "color": [0, 0, 0, 0]})") + "]}"));
        fresh.frames(1);
        c.setup(fresh);
        EXPECT_EQ(fresh.world().get<engine::EventSystem>()->tap({640, 360}), "");
        EXPECT_EQ(fresh.get<testing_support::Probe>("Target")->counter, 0);
    }
}

TEST_F(Events, AuthoredListenersStayWhenRunTimeOnesAreRemoved) {
    load(canvas("C", button("B", 0, 0, 5)));
    auto* b = w.get<engine::Button>("C/B");
    int runtime = 0;
    b->onClick.addListener([&] { ++runtime; });
    tap(640, 360);
    EXPECT_EQ(probe->counter, 5);
    EXPECT_EQ(runtime, 1);
    b->onClick.removeAllListeners();
    tap(640, 360);
    EXPECT_EQ(probe->counter, 10);  // the authored call still runs
    EXPECT_EQ(runtime, 1);          // the run-time one is gone
    EXPECT_EQ(b->onClick.persistentCount(), 1u);

    // A copy of the button calls the same authored target, and has no run-time listeners.
    b->onClick.addListener([&] { ++runtime; });
    engine::GameObject* copy = w.world().instantiate(*w.at("C/B"), w.at("C"));
    copy->getComponent<engine::Button>()->click();
    EXPECT_EQ(probe->counter, 15);
    EXPECT_EQ(runtime, 1);
}

TEST_F(Events, AuthoredCallsAreCheckedWhenTheSceneLoads) {
    EngineWorld bad;
    EXPECT_FALSE(bad.scene(R"({"name": "Target", "components": [{"type": "Probe"}]},)" +
                           canvas("C", box("B", 0, 0, 10, 10, R"({"type": "Button", "onClick":
                               [{"target": "Target", "component": "Probe", "op": "Nope"}]})"))));
    EXPECT_NE(bad.world().lastSceneError().find("Probe has no operation 'Nope'"), std::string::npos)
        << bad.world().lastSceneError();
    // A target that goes away at run time: the click logs and the game goes on.
    load(canvas("C", button("B", 0, 0, 1)));
    w.world().destroy(w.at("Target"));
    w.frames(1);
    EXPECT_EQ(tap(640, 360), "C/B");
    EXPECT_EQ(w.world().log().count("Button 'C/B': the object 'Target' of a Add call is gone"), 1u);
}

TEST_F(Events, RealTouchesClickOnReleaseOverTheSameButton) {
    load(canvas("C", button("B", 0, 0, 1)));
    auto* in = w.world().get<engine::Input>();
    in->touchDown(1, {640, 360});
    w.frames(1);
    EXPECT_EQ(probe->counter, 0);  // down is not a click
    EXPECT_TRUE(es()->isPointerOverUi(1));
    EXPECT_EQ(w.get<engine::Button>("C/B")->state(), engine::SelectionState::Pressed);
    in->touchUp(1, {640, 360});
    w.frames(2);
    EXPECT_EQ(probe->counter, 1);
    // Released somewhere else: no click.
    in->touchDown(2, {640, 360});
    w.frames(1);
    in->touchMove(2, {100, 100});
    w.frames(1);
    in->touchUp(2, {100, 100});
    w.frames(2);
    EXPECT_EQ(probe->counter, 1);
}

TEST_F(Events, ADragThatStartsOnAButtonInAListScrollsInsteadOfClicking) {
    std::string rows;
    for (int i = 0; i < 6; ++i)
        rows += (i ? "," : "") + button("Row" + std::to_string(i), 0, 0, 1);
    load(canvas("C", R"({"name": "View", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"},
        {"type": "ScrollRect", "content": "C/View/Content"}], "children": [
        {"name": "Content", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
             "sizeDelta": [0, 0]}, {"type": "VerticalLayoutGroup", "fitContent": true}],
         "children": [)" +
                         rows + "]}]}"));
    auto* in = w.world().get<engine::Input>();
    in->touchDown(1, {640, 300});
    w.frames(1);
    for (int y = 290; y >= 200; y -= 10) {
        in->touchMove(1, {640, static_cast<float>(y)});
        w.frames(1);
    }
    in->touchUp(1, {640, 200});
    w.frames(2);
    EXPECT_EQ(probe->counter, 0);
    EXPECT_LT(w.get<engine::ScrollRect>("C/View")->verticalNormalizedPosition(), 1);
}

namespace {

// Loads another scene when told: a control that takes its own canvas away.
class SceneSwitch : public engine::Component {
  public:
    std::string scene;
    void Go() { world().loadScene(scene); }
    static void describe(engine::TypeBuilder<SceneSwitch>& t) {
        t.field("scene", &SceneSwitch::scene).op("Go", &SceneSwitch::Go);
    }
};

}  // namespace

TEST(ClickThatLeavesTheScene, StopsWithTheButtonItTookAway) {
    // Between frames (as the driver taps) a scene change happens at once, so the clicked
    // button is gone when its first call returns; the rest of the click must not touch it
    // (the address sanitizer build checks that).
    EngineWorld w([](engine::Registry& r) { engine::registerType<SceneSwitch>(r, "SceneSwitch"); });
    w.dir.write("scenes/Next.json", R"({"objects": [{"name": "Arrived"}]})");
    ASSERT_TRUE(w.scene(R"({"name": "Target", "components": [{"type": "Probe"},
        {"type": "SceneSwitch", "scene": "Next"}]},)" +
                        canvas("Hud", box("Go", 0, 0, 200, 80, R"({"type": "Image"},
        {"type": "Button", "onClick": [
            {"target": "Target", "component": "SceneSwitch", "op": "Go"},
            {"target": "Target", "component": "Probe", "op": "Add", "arg": 1}]})"))));
    w.frames(1);
    int listenerRuns = 0;
    w.get<engine::Button>("Hud/Go")->onClick.addListener([&] { ++listenerRuns; });
    // The button went with its scene, and the tap still names it.
    EXPECT_EQ(w.world().get<engine::EventSystem>()->tap({640, 360}), "Hud/Go");
    EXPECT_EQ(w.world().activeSceneName(), "Next");
    EXPECT_NE(w.at("Arrived"), nullptr);
    EXPECT_LE(listenerRuns, 1);
}
