// Every screen of the shipped scenes, at every window shape the game is played in: each
// shown piece of UI lies inside the window, and no two controls a player can reach overlap.
// Headless: the layout runs without GL, as hit tests do.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/input/input.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "tests/support/game_options.h"
#include "tests/support/test_world.h"

namespace {

struct WindowSize {
    float width, height;
};

std::string sizeName(const ::testing::TestParamInfo<WindowSize>& i) {
    return std::to_string(static_cast<int>(i.param.width)) + "x" +
           std::to_string(static_cast<int>(i.param.height));
}

// A control's part a player can see: its rectangle cut by the scrolling lists it lies in.
engine::Rect visiblePart(engine::GameObject& o, engine::Rect r) {
    for (engine::GameObject* p = o.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<engine::ScrollRect>(); s && s->isActiveAndEnabled())
            if (auto* rt = p->getComponent<engine::RectTransform>())
                r = r.intersect(rt->screenRect());
    return r;
}

bool isAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::GameObject* p = b.parent(); p; p = p->parent())
        if (p == &a) return true;
    return false;
}

// How far in from a dialog box's edge its drawn frame lies, in reference units: the
// gameplay windows' picture has a shadow margin around its frame.
float frameInset(const engine::GameObject& box) {
    auto* img = box.getComponent<engine::Image>();
    return img && img->sprite.path() == "textures/hud/panel.png" ? 24 : 0;
}

// The dialog box a control sits in, if any: its controls belong inside its border.
engine::GameObject* windowOf(engine::GameObject& o) {
    for (engine::GameObject* p = o.parent(); p; p = p->parent())
        if (p->name() == "Window" && p->getComponent<engine::RectTransform>()) return p;
    return nullptr;
}

// What a finger can press: buttons, fields, sticks and pedals (not the look area or a
// list's background, which lie under everything on purpose).
engine::Component* controlOf(engine::GameObject& o) {
    for (const auto& c : o.components()) {
        engine::Component* comp = c.get();
        if (dynamic_cast<engine::Selectable*>(comp) || dynamic_cast<engine::TouchStick*>(comp) ||
            dynamic_cast<engine::TouchAxisButton*>(comp))
            return comp;
    }
    return nullptr;
}

class ScreenLayout : public ::testing::TestWithParam<WindowSize> {
  protected:
    void SetUp() override {
        cafe::Options o = testing_support::headlessGameOptions(dir.path(), 3);
        o.script = "-";
        o.backend = "off";
        std::string error;
        app = cafe::GameApp::create(o, "cafe", error);
        ASSERT_TRUE(app) << error;
        app->world().log().setEcho(false);
        driver = std::make_unique<cafe::Driver>(*app);
        app->world().get<engine::Input>()->setScreenSize({GetParam().width, GetParam().height});
    }

    engine::Value ask(const std::string& line) {
        auto r = engine::parseJson(driver->handleLine(line));
        EXPECT_TRUE(r.ok() && r.value.getBool("ok")) << line;
        return r.value;
    }
    engine::World& world() { return app->world(); }
    engine::GameObject* find(const std::string& path) { return world().findByPath(path); }

    // Checks what is on the screen now; `screen` names it in failures.
    void check(const std::string& screen) {
        auto* ui = world().get<engine::UiSystem>();
        ui->layout();
        engine::Vec2 size = ui->screenSize();
        engine::Rect window{0, 0, size.x, size.y};
        const float slack = 1;
        std::vector<std::pair<engine::GameObject*, engine::Rect>> reachable;
        std::ostringstream faults;
        for (engine::Canvas* canvas : ui->rootCanvases()) {
            canvas->gameObject().visit(
                [&](engine::GameObject& o) {
                    if (!engine::isShownOnCanvas(o)) return;
                    auto* rt = o.getComponent<engine::RectTransform>();
                    auto* g = o.getComponent<engine::Graphic>();
                    if (!rt || !g || !g->enabled() || g->drawColor().a <= 0.01f) return;
                    engine::Rect r = visiblePart(o, rt->screenRect());
                    if (r.width <= 0 || r.height <= 0) return;
                    if (auto* t = dynamic_cast<engine::Text*>(g); t && t->text.empty()) return;
                    if (r.x < -slack || r.y < -slack || r.xMax() > window.width + slack ||
                        r.yMax() > window.height + slack)
                        faults << "  off the window: " << o.path() << " at " << r.x << "," << r.y
                               << " " << r.width << "x" << r.height << "\n";
                    engine::Component* c = controlOf(o);
                    if (!c) return;
                    if (engine::GameObject* box = windowOf(o)) {
                        auto* brt = box->getComponent<engine::RectTransform>();
                        float in = frameInset(*box) * brt->pixelScale();
                        engine::Rect w = brt->screenRect();
                        if (r.x < w.x + in || r.y < w.y + in || r.xMax() > w.xMax() - in ||
                            r.yMax() > w.yMax() - in)
                            faults << "  past its window's border: " << o.path() << "\n";
                    }
                    if (ui->raycast(r.center()).handler == c) reachable.emplace_back(&o, r);
                },
                false);
        }
        for (size_t i = 0; i < reachable.size(); ++i)
            for (size_t j = i + 1; j < reachable.size(); ++j) {
                auto [a, ra] = reachable[i];
                auto [b, rb] = reachable[j];
                if (isAncestor(*a, *b) || isAncestor(*b, *a)) continue;
                engine::Rect both = ra.intersect(rb);
                if (both.width > slack && both.height > slack)
                    faults << "  overlap: " << a->path() << " and " << b->path() << "\n";
            }
        std::string f = faults.str();
        EXPECT_TRUE(f.empty()) << screen << " at " << size.x << "x" << size.y << ":\n" << f;
        ++screens;
    }

    // Every panel a canvas holds switched off, opened one at a time; a panel with tabs is
    // checked with each of its tabs.
    void checkEachPanel(const std::string& scene, const std::string& canvasPath) {
        engine::GameObject* canvas = find(canvasPath);
        ASSERT_TRUE(canvas) << canvasPath;
        std::vector<engine::GameObject*> panels;
        for (const auto& ch : canvas->children())
            // A template is copied, never shown itself.
            if (!ch->activeSelf() && ch->name() != "Templates") panels.push_back(ch.get());
        for (engine::GameObject* p : panels) {
            p->setActive(true);
            engine::GameObject* tabs = nullptr;
            p->visit([&](engine::GameObject& o) {
                if (o.name() == "Tabs") tabs = &o;
            });
            if (!tabs) {
                check(scene + " with " + p->path());
            } else {
                for (size_t i = 0; i < tabs->childCount(); ++i) {
                    for (size_t k = 0; k < tabs->childCount(); ++k)
                        tabs->child(k)->setActive(k == i);
                    check(scene + " with " + tabs->child(i)->path());
                }
            }
            p->setActive(false);
        }
    }

    // The controls the game shows only at times (the interact and edit buttons) shown.
    void showSometimesShown(const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            engine::GameObject* o = find(path);
            ASSERT_TRUE(o) << path;
            o->getComponent<engine::Graphic>()->setEnabled(true);
        }
    }

    testing_support::TempDir dir;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
    int screens = 0;
};

TEST_P(ScreenLayout, MenusFitTheWindow) {
    ask(R"({"cmd": "step", "seconds": 10})");  // past the first launch's intro
    ASSERT_EQ(world().activeSceneName(), "MainMenu");
    find("Canvas/NamePanel")->setActive(false);
    find("Canvas/AddCashFirstTimePanel")->setActive(false);
    find("Canvas/MainPanel")->setActive(true);
    check("the main menu");
    checkEachPanel("the main menu", "Canvas");

    ask(R"({"cmd": "load", "scene": "Level"})");
    check("the level selection");
    ask(R"({"cmd": "load", "scene": "Loading"})");
    check("the loading screen");
}

TEST_P(ScreenLayout, GamePlayFitsTheWindow) {
    ask(R"({"cmd": "load", "scene": "GamePlay", "level": 8})");
    check("the opening sequence");
    ask(R"({"cmd": "call", "type": "GamePlayHandler", "op": "SkipStartCutCam"})");
    ask(R"({"cmd": "step", "seconds": 1})");
    showSometimesShown({"Canvas/MainPanel/InteractButton", "Canvas/MainPanel/EnterEditMode"});
    check("the HUD on foot");
    checkEachPanel("the HUD", "Canvas");

    engine::VehicleController* car = world().findComponent<engine::VehicleController>(true);
    ASSERT_TRUE(car && car->gameObject().parent());
    ask(R"({"cmd": "call", "type": "GamePlayHandler", "op": "ShiftControlsFpsToCar", "arg": ")" +
        car->gameObject().parent()->name() + "\"}");
    ask(R"({"cmd": "step", "frames": 2})");
    check("the HUD while driving");
}

// A window dragged from one shape to another: the same live screens fit at every step (the
// layout follows the window's size each frame; nothing is laid out once and kept).
TEST_P(ScreenLayout, KeepsFittingWhileTheWindowIsResized) {
    ask(R"({"cmd": "load", "scene": "GamePlay", "level": 8})");
    ask(R"({"cmd": "call", "type": "GamePlayHandler", "op": "SkipStartCutCam"})");
    ask(R"({"cmd": "step", "frames": 2})");
    auto* input = world().get<engine::Input>();
    const WindowSize from{1280, 720}, to = GetParam();
    for (int i = 0; i <= 6; ++i) {
        float t = static_cast<float>(i) / 6;
        input->setScreenSize({from.width + (to.width - from.width) * t,
                              from.height + (to.height - from.height) * t});
        ask(R"({"cmd": "step", "frames": 1})");
        check("the HUD while resizing");
        ask(R"({"cmd": "call", "type": "UIManager", "op": "OpenPaintPanel"})");
        check("the paint shop while resizing");
        ask(R"({"cmd": "call", "type": "UIManager", "op": "ClosePaintPanel"})");
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{720, 1280},
                                           WindowSize{1080, 2340}, WindowSize{2340, 1080},
                                           WindowSize{1024, 768}),
                         sizeName);

}  // namespace
