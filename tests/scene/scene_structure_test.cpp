// The gameplay scene holds what the game's code finds by name, tag, layer and child order:
// the café's usable things, the bought things hidden until bought, the cars, the player,
// litter and customers, the level table with its camera moves, and every reference of the UI
// manager and the level director.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/camera_path.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "game/cafe/clear_garbage.h"
#include "game/cafe/customer_wandering.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/interact.h"
#include "game/gameplay/ui_manager.h"
#include "tests/scene/scene_fixture.h"

using scene_test::ShippedScene;

namespace {

// Checks the gameplay scene as it is authored, before any of it runs. The fixture builds a fresh
// scene for each test, so the test that turns the door leaves nothing behind for the others. Tests
// reach objects by path with at(), which throws when the path is absent, gather them with all(),
// or follow the references the level director holds. The expected names, counts and positions sit
// in the tests themselves, so renaming, moving or reordering an object in the scene means changing
// them here too.
struct Scene : ::testing::Test {
    ShippedScene s;
    // A failed assertion inside build() only returns from build(), but because it happens during
    // SetUp, gtest then skips the test body. No test therefore runs on a null scene.
    void SetUp() override { s.build(); }
    const std::string& layerOf(const engine::GameObject& o) {
        return s.world->project().layerName(o.layer());
    }
    // Walks the tree under each root and returns plain pointers that the scene still owns. A pick
    // may return a pointer instead of a bool, as the litter test does: non-null counts as picked.
    std::vector<engine::GameObject*> all(const std::function<bool(engine::GameObject&)>& pick) {
        std::vector<engine::GameObject*> out;
        for (const auto& r : s.scene->roots())
            r->visit([&](engine::GameObject& o) {
                if (pick(o)) out.push_back(&o);
            });
        return out;
    }
    // Needs an object at the root path GamePlayHandler that carries the component; the result is
    // dereferenced at once.
    game::GamePlayHandler& director() {
        return *s.at("GamePlayHandler").getComponent<game::GamePlayHandler>();
    }
};

}  // namespace

TEST_F(Scene, UsableThingsCarryTheirNamesTagsAndLayers) {
    // {path, tag, on the layer that names things under the crosshair}
    const struct {
        const char* path;
        const char* tag;
    } things[] = {
        {"Town/Cafe/DoorHinge/Door", "Untagged"},  // the level director tags it from level 1
        {"Town/Cafe/Interior/OwnerDesk/My Keyboard", "Untagged"},  // ...and this from level 6
        {"Town/Cafe/CafeDoorSign/Sign Board Close", "Interactable"},
        {"Town/Office/Interior/Dealer", "Interactable"},
        {"Town/ComputerShop/Interior/Shop Keeper", "Interactable"},
        {"Town/LogoShop/Interior/Designer", "Interactable"},
        {"Town/PawnShop/Interior/Artist", "Interactable"},
        {"Town/Cafe/Interior/Painter", "Interactable"},
        {"Town/Cafe/Interior/Broom", "Interactable"},
        {"Car/Carade/Carade", "Interactable"},
        {"Car/X8/X8", "Interactable"},
        {"Car/HeatC11/HeatC11", "Interactable"},
    };
    for (const auto& t : things) {
        engine::GameObject& o = s.at(t.path);
        EXPECT_EQ(o.tag(), t.tag) << t.path;
        EXPECT_EQ(layerOf(o), "ThingToDisplay") << t.path;
        // The interaction ray reports this very object: a collider of its own, or of its
        // rigid body's children.
        bool reported = false;
        // One matching collider is enough. If the hit were reported as some other object, the tag
        // and layer checked above would not be the ones found under the crosshair.
        for (auto* c : o.getComponentsInChildren<engine::Collider>(true))
            reported = reported || &c->hitObject() == &o;
        EXPECT_TRUE(reported) << t.path;
    }
    // The sign board starts closed, and only exists from level 8 (its stand is off).
    EXPECT_FALSE(s.at("Town/Cafe/CafeDoorSign").activeSelf());
}

TEST_F(Scene, TheFourSurfacesAreEditableAndShowTheirStartingTextures) {
    const struct {
        const char* name;
        const char* texture;
    } surfaces[] = {{"Cafe_Floor", "Floor_Checker"},
                    {"Cafe_Ceiling", "Ceiling_Plain"},
                    {"Cafe_InnerWall", "InnerWall_Plaster"},
                    {"Cafe_BoundaryWall", "BoundaryWall_Brick"}};
    for (const auto& f : surfaces) {
        engine::GameObject& o = s.at(std::string("Town/Cafe/") + f.name);
        EXPECT_EQ(o.tag(), "Editable") << f.name;
        EXPECT_NE(o.getComponent<engine::BoxCollider>(), nullptr) << f.name;
        auto* r = o.getComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr) << f.name;
        ASSERT_TRUE(r->material().mainTexture) << f.name;
        // The surface's name is also its texture folder: Cafe_Floor with Floor_Checker must give
        // textures/MyTexture/Cafe_Floor/Floor_Checker.png.
        EXPECT_EQ(r->material().mainTexture.path(),
                  std::string("textures/MyTexture/") + f.name + "/" + f.texture + ".png");
    }
}

TEST_F(Scene, BoughtThingsWaitHiddenUntilBought) {
    // Two single items plus three kinds of five make 17 names, PC_1 to CCTV_5 among them.
    std::vector<std::string> items = {"My", "Logo1"};
    for (const char* kind : {"PC_", "Gaming_Consoles_", "CCTV_"})
        for (int i = 1; i <= 5; ++i)
            items.push_back(kind + std::to_string(i));
    for (const auto& name : items) {
        engine::GameObject* o = nullptr;
        // The shop's button can share the item's name, so only an object whose path starts with
        // Town/ is kept; rfind with position 0 is a starts-with test.
        for (auto* f : all([&](engine::GameObject& g) { return g.name() == name; }))
            if (f->path().rfind("Town/", 0) == 0) o = f;
        ASSERT_NE(o, nullptr) << name;
        ASSERT_GT(o->childCount(), 0u) << name;
        // These items are hidden by switching off the collider and renderer of each child, not by
        // deactivating the object. A child lacking either component would have nothing to switch,
        // so that stops the test.
        for (const auto& child : o->children()) {
            auto* c = child->getComponent<engine::Collider>();
            auto* r = child->getComponent<engine::MeshRenderer>();
            ASSERT_TRUE(c && r) << child->path() << " needs a collider and a mesh renderer";
            EXPECT_FALSE(c->enabled()) << child->path();
            EXPECT_FALSE(r->enabled()) << child->path();
        }
    }
    // Paintings hide differently: their first child is inactive as a whole, so its components are
    // not looked at.
    for (int i = 1; i <= 7; ++i) {
        engine::GameObject& p = s.at("Town/Cafe/Interior/Painting" + std::to_string(i));
        ASSERT_GT(p.childCount(), 0u);
        EXPECT_FALSE(p.child(0)->activeSelf()) << p.path();
    }
}

TEST_F(Scene, EachCarIsAnObjectOfItsNameWhoseFirstChildIsTheVehicle) {
    const struct {
        const char* name;
        bool ownedFromStart;
    } cars[] = {{"Carade", true}, {"X8", false}, {"HeatC11", false}};
    engine::GameObject& container = s.at("Car");
    // The director's reference must be this same object, not merely one with the same name.
    EXPECT_EQ(&container, director().Car.get());
    for (const auto& c : cars) {
        engine::GameObject& holder = s.at(std::string("Car/") + c.name);
        engine::GameObject* vehicle = holder.child(0);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_EQ(vehicle->name(), c.name);
        // Only the car owned from the start is active; the holders of the other two exist, with an
        // inactive vehicle inside.
        EXPECT_EQ(vehicle->activeSelf(), c.ownedFromStart) << c.name;
        auto* vc = vehicle->getComponent<engine::VehicleController>();
        ASSERT_NE(vc, nullptr) << c.name;
        EXPECT_FALSE(vc->enabled()) << "nobody drives " << c.name << " before getting in";
        auto* rb = vehicle->getComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // The body must be a dynamic one, moved by forces and gravity, even while the controller
        // is off.
        EXPECT_FALSE(rb->isKinematic);
        EXPECT_NE(vehicle->getComponent<engine::BoxCollider>(), nullptr);
        // More than four children are required because children 3 and 4 are read by index below.
        // Inserting a child before them in the scene would shift both.
        ASSERT_GT(vehicle->childCount(), 4u);
        EXPECT_EQ(vehicle->child(3)->name(), "ExitPoint") << "the fourth child is the exit point";
        // The clearance sensor beside the driver's door covers the exit point, clear of the
        // ground.
        engine::GameObject& sensor = *vehicle->child(4);
        auto* box = sensor.getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_NE(sensor.getComponent("CheckExit"), nullptr);
        engine::Vec3 exit = vehicle->child(3)->transform().localPosition();
        engine::Vec3 at = sensor.transform().localPosition();
        // Only the sideways offset is compared; both positions are local to the vehicle, so the
        // car's place in the town doesn't matter.
        EXPECT_NEAR(exit.x, at.x, 0.01f);
        // The underside is the centre less half the height, taking the box as centred on its
        // object and unscaled: a box 1 high at 0.8 would end at 0.3 and pass.
        EXPECT_GT(at.y - box->size().y / 2, 0.2f);
    }
}

TEST_F(Scene, ThePlayerHoldsTheCameraFirstAndTheBroomSecond) {
    engine::GameObject& p = s.at("Player");
    EXPECT_EQ(director().Player.get(), &p);
    EXPECT_EQ(p.tag(), "Player");
    EXPECT_FALSE(p.activeSelf()) << "the level director switches the player on after the opening";
    EXPECT_NE(p.getComponent<engine::CharacterController>(), nullptr);
    EXPECT_NE(p.getComponent<engine::FirstPersonController>(), nullptr);
    // The camera may sit anywhere under the first child, but the child order itself is fixed:
    // camera first, broom second.
    auto* cam = p.child(0)->getComponentInChildren<engine::Camera>(true);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject().tag(), "MainCamera");
    engine::GameObject* broom = p.child(1);
    ASSERT_NE(broom, nullptr);
    EXPECT_EQ(broom->name(), "Broom");
    EXPECT_FALSE(broom->activeSelf());
    auto* sweep = broom->getComponent<engine::Collider>();
    ASSERT_NE(sweep, nullptr) << "litter tells the broom by its collider's object name";
    // Standing on a piece of litter puts the broom over it: the broom's volume covers the
    // player's own spot on the floor.
    engine::WorldShape shape = sweep->worldShape();
    engine::Vec3 feet = p.transform().position();
    // The feet lie within the box's footprint when their distance from its centre is less than the
    // half extent, checked on x and z separately.
    EXPECT_LT(std::fabs(shape.center.x - feet.x), shape.halfExtents.x);
    EXPECT_LT(std::fabs(shape.center.z - feet.z), shape.halfExtents.z);
    // The underside of the broom's volume may hang at most 0.1 above the feet, so that it reaches
    // things lying on the floor.
    EXPECT_LT(shape.center.y - shape.halfExtents.y, feet.y + 0.1f);
}

TEST_F(Scene, ThereIsLitterToSweepAndCustomersWithTwoLoops) {
    auto litter = all([](engine::GameObject& o) { return o.getComponent<game::ClearGarbage>(); });
    // A lower bound, so more litter can be added to the scene without touching this test; the
    // customers below are counted the same way.
    EXPECT_GE(litter.size(), 24u);
    for (auto* g : litter) {
        auto* c = g->getComponent<engine::Collider>();
        // Litter must be a trigger, so the player walks through it instead of bumping into it.
        ASSERT_TRUE(c && c->isTrigger()) << g->path();
    }
    auto& customers = director().Customer;
    EXPECT_GE(customers.size(), 10u);
    for (const auto& ref : customers) {
        engine::GameObject* c = ref.get();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag(), "Customer");
        EXPECT_FALSE(c->activeSelf()) << "customers come only in the business levels";
        EXPECT_NE(c->getComponent<engine::NavMeshAgent>(), nullptr);
        EXPECT_NE(c->getComponent<engine::Animator>(), nullptr);
        auto* rb = c->getComponent<engine::Rigidbody>();
        ASSERT_TRUE(rb && rb->isKinematic) << "the café's volumes see customers by their body";
        auto* w = c->getComponent<game::CustomerWandering>();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->waypoints.empty());
        // With unequal lists, an index valid in the longer loop could run past the end of the
        // shorter one.
        EXPECT_EQ(w->waypoints.size(), w->Inwaypoints.size()) << "one index serves both loops";
        // The loop through the café passes inside it.
        bool inside = false;
        for (const auto& p : w->Inwaypoints) {
            engine::Vec3 v = p->transform().position();
            // A rectangle on the floor plan, with height ignored. Its near edge at z 10.3 lies
            // just beyond the shut door, which the door test places at 10.15 give or take 0.1. One
            // point inside is enough, since the loop also has points elsewhere.
            inside = inside || (v.x > 10 && v.x < 34 && v.z > 10.3f && v.z < 28);
        }
        EXPECT_TRUE(inside) << c->path();
    }
}

TEST_F(Scene, TheLevelTableHasTenLevelsWithCameraMovesOfTheirWaits) {
    // Expected lengths of the camera moves, indexed like the level table: entry 1 here, 6.283,
    // belongs to table[1].StartCutCam. Retiming a move in the scene means changing its number
    // here.
    const float opening[] = {10, 6.283f, 10.3f, 5.083f, 7.083f, 8.7f, 4.05f, 6.85f, 3.883f, 6};
    const float closing[] = {6.283f, 7.6f, 8.183f, 8.633f, 4.9f, 8.7f, 8.233f, 4.017f, 6, 5};
    const auto& table = director().GameLevel;
    // Stops the test on any other size, because the loop below indexes both ten-element arrays by
    // level.
    ASSERT_EQ(table.size(), 10u);
    std::set<const engine::GameObject*> cams;
    for (size_t l = 0; l < table.size(); ++l) {
        const game::Levels& lv = table[l];
        EXPECT_FALSE(lv.Objective.empty()) << l;
        EXPECT_FALSE(lv.EndText.empty()) << l;
        // The time floor covers indices 0 to 7; the last two levels are left out of it.
        if (l <= 7) {
            EXPECT_GE(lv.Time, 120) << "a first-time player needs time, level " << l;
        }
        // An object that is already active would make switching it on at the level's start do
        // nothing visible, so each must be off as authored.
        for (const auto& o : lv.ToActive) {
            ASSERT_TRUE(o) << "level " << l;
            EXPECT_FALSE(o->activeSelf()) << o->path() << " is switched on by level " << l;
        }
        for (auto [cam, wait] : {std::pair{lv.StartCutCam.get(), opening[l]},
                                 std::pair{lv.EndingCutCam.get(), closing[l]}}) {
            ASSERT_NE(cam, nullptr) << l;
            // The set is shared by the opening and closing moves of all levels, so passing means
            // 20 different camera objects.
            EXPECT_TRUE(cams.insert(cam).second) << cam->path() << " serves two moves";
            EXPECT_FALSE(cam->activeSelf()) << cam->path();
            auto* c = cam->getComponent<engine::Camera>();
            auto* path = cam->getComponent<engine::CameraPath>();
            ASSERT_TRUE(c && path) << cam->path();
            EXPECT_GT(c->depth, 0) << "a camera move draws over the player's camera";
            // The tolerance is a thousandth, which absorbs float rounding but not a retimed move.
            EXPECT_NEAR(path->duration(), wait, 1e-3) << cam->path();
        }
    }
    // The sizes are asserted before indexing, and the positions matter: inserting an object ahead
    // of these in the list would move them off the elements checked here.
    ASSERT_GE(table[0].ToActive.size(), 5u);
    EXPECT_NE(table[0].ToActive[0]->getComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(table[0].ToActive[4]->name(), "DealPoint");
    ASSERT_GE(table[3].ToActive.size(), 1u);
    EXPECT_EQ(table[3].ToActive[0]->name(), "Painter") << "element 0 stays on from level 4";
}

TEST_F(Scene, EveryReferenceOfTheUiManagerAndTheDirectorIsSet) {
    // Each reference is written out as the path of the object it points to, and an unset one as
    // null. That lets one loop check fields of different types without knowing them.
    engine::WriteContext w;
    w.object = [](const engine::GameObject* o) {
        return o ? engine::Value(o->path()) : engine::Value();
    };
    w.component = [](const engine::Component* c) {
        return c ? engine::Value(c->gameObject().path()) : engine::Value();
    };
    // Filled at run time, not authored.
    const std::set<std::string> runtime = {"TexturePurchasingButton", "b", "CurrentCar"};
    for (const char* type : {"UIManager", "GamePlayHandler"}) {
        const engine::TypeInfo& info = *s.registry.find(type);
        engine::Component* c = nullptr;
        // Looks the component up by its registered type name over the whole scene; if several
        // objects carried it, the last one visited would be checked.
        for (auto* o : all([&](engine::GameObject& g) { return g.getComponent(type); }))
            c = o->getComponent(type);
        ASSERT_NE(c, nullptr) << type;
        // Goes by the registered fields, so a field registered later is checked too, unless its
        // name is in the run-time set.
        for (const auto& f : info.fields) {
            if (runtime.count(f.name)) continue;
            engine::Value v = f.write(*c, w);
            EXPECT_FALSE(v.isNull()) << type << "." << f.name << " is not set";
            // An array is checked element by element, and an empty one passes here. The counts
            // after the loop cover that for three of the UI manager's lists.
            if (!v.isArray()) continue;
            for (const auto& e : v.asArray()) {
                EXPECT_FALSE(e.isNull()) << type << "." << f.name << " has an empty element";
            }
        }
    }
    auto& ui = *s.at("Canvas").getComponent<game::UIManager>();
    EXPECT_EQ(ui.OnlineStorePanels.size(), 4u);
    EXPECT_EQ(ui.PaintPanels.size(), 4u);
    EXPECT_EQ(ui.CarIndicator.size(), 3u);
}

TEST_F(Scene, ShopButtonsAreNamedForWhatTheySell) {
    auto& ui = *s.at("Canvas").getComponent<game::UIManager>();
    // Outer index is the store tab, inner order the order of the cards. The vectors are compared
    // whole, so a missing, extra or reordered button fails. Carade is not for sale, as it is owned
    // from the start.
    const std::vector<std::vector<std::string>> store = {
        {"PC_1", "PC_2", "PC_3", "PC_4", "PC_5"},
        {"Gaming_Consoles_1", "Gaming_Consoles_2", "Gaming_Consoles_3", "Gaming_Consoles_4",
         "Gaming_Consoles_5"},
        {"CCTV_1", "CCTV_2", "CCTV_3", "CCTV_4", "CCTV_5"},
        {"X8", "HeatC11"}};
    // A tab's cards lie in the content of its scrolling list.
    auto cardsOf = [](engine::GameObject& tab) -> engine::GameObject& {
        // Without a scrolling list, or with one whose content is unset, the tab's own children
        // count as the cards.
        auto* list = tab.getComponent<engine::ScrollRect>();
        return list && list->content ? list->content->gameObject() : tab;
    };
    auto buttonsOf = [&](engine::GameObject& panel) {
        std::vector<std::string> names;
        for (const auto& child : cardsOf(panel).children())
            if (child->getComponent<engine::Button>()) names.push_back(child->name());
        return names;
    };
    for (size_t i = 0; i < store.size(); ++i)
        EXPECT_EQ(buttonsOf(*ui.OnlineStorePanels[i]), store[i]) << "store tab " << i;
    // Texture tabs by the index the shop's tab control passes: 0 ceiling, 1 floor, 2 inner wall,
    // 3 boundary wall. Four textures sell for cash (tagged), three come free (untagged).
    const char* prefixes[] = {"Ceiling_", "Floor_", "InnerWall_", "BoundaryWall_"};
    for (size_t i = 0; i < 4; ++i) {
        engine::GameObject& tab = *ui.PaintPanels[i];
        int sold = 0, free = 0;
        // Unlike buttonsOf, this counts every child of the content, so anything that isn't a
        // texture card would fail the name or the count.
        for (const auto& b : cardsOf(tab).children()) {
            EXPECT_EQ(b->name().rfind(prefixes[i], 0), 0u) << b->path();
            (b->tag() == "TextureButton" ? sold : free)++;
        }
        EXPECT_EQ(sold, 4) << tab.path();
        EXPECT_EQ(free, 3) << tab.path();
    }
    std::vector<std::string> paintings;
    for (int i = 1; i <= 7; ++i)
        paintings.push_back("Painting" + std::to_string(i));
    EXPECT_EQ(buttonsOf(s.at("Canvas/PawnPanel/Window/Paintings")), paintings);
    // The counter prices are the arguments of the buy buttons, within a new player's cash
    // (once the purchase operations they call are in the game).
    const engine::TypeInfo& uiType = *s.registry.find("UIManager");
    for (auto [btn, op] : {std::pair{ui.PurchaseComputerBtn.get(), "PurchaseComputer"},
                           std::pair{ui.PurchaseLogoBtn.get(), "PurchaseLogo"}}) {
        ASSERT_NE(btn, nullptr);
        // An operation that isn't registered has no price to check yet, so its button is passed
        // over; once registered, it is checked without a change here.
        if (!uiType.op(op)) continue;
        // Exactly one call, so that the price read from element 0 is the only one the button can
        // pass.
        ASSERT_EQ(btn->onClick.persistentCalls().size(), 1u) << op;
        const engine::Value& price = btn->onClick.persistentCalls()[0].arg;
        // The type is asserted before the value is read as an integer.
        ASSERT_TRUE(price.isInt()) << op;
        EXPECT_GT(price.asInt(), 0);
        EXPECT_LE(price.asInt(), 50000) << op;
    }
}

TEST_F(Scene, TheDoorsTwoPositionsAlternate) {
    // The interaction reads the door's rotation relative to its hinge; the two world
    // orientations it sets must read back as shut and open in turn.
    engine::GameObject& door = s.at("Town/Cafe/DoorHinge/Door");
    EXPECT_TRUE(game::doorIsShut(door.transform().localRotation())) << "the door starts shut";
    // setRotation takes a world orientation while doorIsShut is given the local one, so the result
    // also depends on how the hinge is turned. Turning the hinge in the scene could break this
    // check with the constants unchanged.
    door.transform().setRotation(
        engine::Quat::euler(game::kDoorPitch, game::kDoorOpenYaw, game::kDoorRoll));
    EXPECT_FALSE(game::doorIsShut(door.transform().localRotation()));
    door.transform().setRotation(
        engine::Quat::euler(game::kDoorPitch, game::kDoorShutYaw, game::kDoorRoll));
    // Going back to shut shows that the two states can be repeated, not just left once.
    EXPECT_TRUE(game::doorIsShut(door.transform().localRotation()));
    // Shut, the door spans the doorway; open, it swings into the café.
    auto* box = door.getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The door is still shut from the step above, so its box centre must lie between z 10.05 and
    // 10.25.
    EXPECT_NEAR(box->worldShape().center.z, 10.15f, 0.1f);
    door.transform().setRotation(
        engine::Quat::euler(game::kDoorPitch, game::kDoorOpenYaw, game::kDoorRoll));
    // The shape is asked for again after the turn, and must follow the transform with no frame
    // stepped. Compared with the shut range, the centre has moved inwards by more than 0.55.
    EXPECT_GT(box->worldShape().center.z, 10.8f);
}
