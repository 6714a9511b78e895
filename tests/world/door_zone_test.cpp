// The door zones: the player walks in, is frozen behind the fade image and placed on the far
// side; 4 s of game time later the screen clears with the zone's own step, the controls come
// back and the minimap is drawn outside and hidden inside.
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "game/world/door_zone.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using engine::Vec3;

// Once the controls are back the capsule settles on the ground, a skin's width above it.
void expectNear(Vec3 a, Vec3 b, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

float yaw(const engine::GameObject& o) {
    return o.transform().eulerAngles().y;
}

struct Passage {
    const char* zone;      // the door zone's object
    const char* point;     // its NewPlayerPos
    bool inside;           // leads into a building: the minimap is hidden afterwards
    const char* ownSound;  // the report of its own step, or null
};

void PrintTo(const Passage& p, std::ostream* os) {
    *os << p.zone;
}

class DoorZones : public WorldTest, public ::testing::WithParamInterface<Passage> {};

TEST_P(DoorZones, FreezeBehindTheFadeThenClearAfterFourSecondsWithTheZonesOwnStep) {
    const Passage& p = GetParam();
    play(0);
    // Outside the minimap is drawn, inside it is not: start from the other state so that
    // every zone is seen to set it.
    ui().MiniMap->setEnabled(!p.inside);
    const std::vector<std::string> before = audio();

    walkInto(std::string("Doors/") + p.zone);
    EXPECT_TRUE(fadeShown());
    EXPECT_FALSE(controlsOn());
    expectNear(player().transform().position(), where(std::string("Points/") + p.point),
               "placed at the zone's point");
    EXPECT_NEAR(yaw(player()), yaw(named(std::string("Points/") + p.point)), 0.01f);
    EXPECT_NEAR(yaw(named("Player/Head")), yaw(named(std::string("Points/") + p.point)), 0.01f);

    seconds(3.9);
    EXPECT_TRUE(fadeShown()) << "still behind the fade just before 4 s";
    EXPECT_FALSE(controlsOn());
    EXPECT_EQ(audio(), before) << "nothing sounds on entry";

    seconds(0.2);
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
    EXPECT_EQ(minimapDrawn(), !p.inside);
    std::vector<std::string> after = audio();
    after.erase(after.begin(), after.begin() + static_cast<long>(before.size()));
    if (p.ownSound) {
        EXPECT_EQ(after, std::vector<std::string>{p.ownSound});
    } else {
        EXPECT_TRUE(after.empty()) << after.front();
    }

    // Back in the world at the point, and no volume takes the player anywhere else.
    seconds(5);
    EXPECT_FALSE(fadeShown());
    expectNear(player().transform().position(), where(std::string("Points/") + p.point),
               "stays at the point", 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMember, DoorZones,
    ::testing::Values(Passage{"ComputerShopDoor", "InComputerShop", true,
                              "effects oneshot HelloSirMale"},
                      Passage{"DesignLogoShopDoor", "InDesignLogoShop", true, nullptr},
                      Passage{"HomeDoor", "InHome", true, nullptr},
                      Passage{"PawnShopDoor", "InPawnShop", true, "effects oneshot HelloSirFeMale"},
                      Passage{"ComputerShopExit", "OutOfComputerShop", false, nullptr},
                      Passage{"DesignLogoShopExit", "OutOfDesignLogoShop", false, nullptr},
                      Passage{"HomeExit", "OutOfHome", false, nullptr},
                      Passage{"PawnShopExit", "OutOfPawnShop", false, nullptr}),
    [](const auto& info) { return std::string(info.param.zone); });

class Doors : public WorldTest {
  protected:
    game::DoorZone& zone(const std::string& name) {
        return *named("Doors/" + name).getComponent<game::DoorZone>();
    }
    engine::Collider& playerCapsule() { return *player().getComponent<engine::Collider>(); }
};

TEST_F(Doors, WalkingIntoTheComputerShopAndOutAgain) {
    play(0);
    walkInto("Doors/ComputerShopDoor");
    seconds(4.1);
    EXPECT_FALSE(minimapDrawn());
    EXPECT_EQ(count("effects oneshot HelloSirMale"), 1);

    walkInto("Doors/ComputerShopExit");
    EXPECT_TRUE(fadeShown());
    seconds(4.1);
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
    EXPECT_TRUE(minimapDrawn());
    expectNear(player().transform().position(), where("Points/OutOfComputerShop"), "outside",
               0.05f);
    EXPECT_EQ(count("effects oneshot HelloSirMale"), 1) << "leaving greets no one";
}

TEST_F(Doors, TheGreetingSoundsOnceInTheFrameTheFadeImageGoes) {
    play(0);
    walkInto("Doors/ComputerShopDoor");
    int frame = 0;
    while (fadeShown() && frame < 600) {
        EXPECT_EQ(count("effects oneshot HelloSirMale"), 0) << "frame " << frame;
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(fadeShown());
    EXPECT_EQ(count("effects oneshot HelloSirMale"), 1);
    EXPECT_NEAR(frame / 60.0, 4.0, 0.05);
    seconds(10);
    EXPECT_EQ(count("effects oneshot HelloSirMale"), 1);
}

TEST_F(Doors, TwoEntriesWithinFourSecondsGiveTwoFadesAndTwoGreetings) {
    play(0);
    walkInto("Doors/PawnShopDoor");
    seconds(2);
    // The engine reports a second arrival (the capsule is out of the world while frozen, so
    // it is delivered as the physics step would).
    zone("PawnShopDoor").onTriggerEnter(playerCapsule());
    EXPECT_TRUE(zone("PawnShopDoor").isInvoking("Fade"));

    seconds(2.1);
    EXPECT_EQ(count("effects oneshot HelloSirFeMale"), 1);
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn()) << "the first fade gives the controls back";

    seconds(2);
    EXPECT_EQ(count("effects oneshot HelloSirFeMale"), 2);
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(zone("PawnShopDoor").isInvoking("Fade"));
}

TEST_F(Doors, OnlyThePlayerIsTakenThrough) {
    play(0);
    const Vec3 start = player().transform().position();
    // The last walker carries the tag "Player": it shows that the others were seen too.
    for (const char* tag : {"Customer", "Untagged", "Interactable", "player", "Player"}) {
        SCOPED_TRACE(tag);
        const bool taken = std::string(tag) == "Player";
        engine::GameObject* walker = world->createObject(std::string("Walker-") + tag);
        walker->setTag(tag);
        walker->addComponent<engine::BoxCollider>()->setSize({0.5f, 1.6f, 0.5f});
        walker->addComponent<engine::Rigidbody>()->isKinematic = true;
        walker->transform().setPosition(where("Doors/HomeDoor"));
        frames(2);
        EXPECT_EQ(fadeShown(), taken);
        EXPECT_EQ(controlsOn(), !taken);
        EXPECT_EQ(zone("HomeDoor").isInvoking("Fade"), taken);
        if (!taken) expectNear(player().transform().position(), start, "the player stays");
        world->destroy(walker);
        frames(1);
    }
}

TEST_F(Doors, APauseStretchesTheWaitBehindTheFade) {
    play(0);
    walkInto("Doors/HomeDoor");
    world->time().setTimeScale(game::kPausedTimeScale);
    seconds(10);
    EXPECT_TRUE(fadeShown());
    EXPECT_FALSE(controlsOn());
    world->time().setTimeScale(1);
    seconds(4.1);
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
}

TEST_F(Doors, AZoneWithNowhereToGoLeavesThePlayerFree) {
    play(0);
    walkInto("Doors/NowhereDoor");
    EXPECT_TRUE(
        logged("Door zone 'NowhereDoor' has no NewPlayerPos: the player stays where "
               "they are"));
    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(zone("NowhereDoor").isInvoking("Fade"));
}

// The office: the town's music stops and the level's first object speaks; a level without a
// first object, or one without a sound, logs one line and the fade still clears.
struct OfficeCase {
    int level;
    const char* line;  // the one line logged, or null
    bool deskSpeaks;
};

class Office : public WorldTest, public ::testing::WithParamInterface<OfficeCase> {};

TEST_P(Office, MusicStopsTheFirstObjectSpeaksAndTheFadeClearsWhateverTheLevelHas) {
    const OfficeCase& c = GetParam();
    play(c.level);
    const size_t logLines = world->log().size();
    walkInto("Doors/OfficeDoor");
    seconds(3.9);
    EXPECT_EQ(count("music stop GamePlayClip"), 0);
    seconds(0.2);

    const std::vector<std::string> a = audio();
    auto stop = std::find(a.begin(), a.end(), "music stop GamePlayClip");
    auto speak = std::find(a.begin(), a.end(), "office play Boss");
    ASSERT_NE(stop, a.end());
    EXPECT_EQ(speak != a.end(), c.deskSpeaks);
    if (c.deskSpeaks) {
        EXPECT_LT(stop, speak) << "the music stops first";
    }
    EXPECT_EQ(count("music play GamePlayClip"), 1) << "only the level start plays it";

    std::vector<std::string> added;
    for (const engine::LogLine& line : world->log().linesSince(logLines))
        added.push_back(line.text);
    if (c.line) {
        EXPECT_EQ(added, std::vector<std::string>{c.line});
    } else {
        EXPECT_TRUE(added.empty()) << added.front();
    }

    EXPECT_FALSE(fadeShown());
    EXPECT_TRUE(controlsOn());
    EXPECT_FALSE(minimapDrawn());
}

INSTANTIATE_TEST_SUITE_P(
    ByLevel, Office,
    ::testing::Values(
        OfficeCase{0, nullptr, true},
        OfficeCase{1, "Level 1 has no first object: the office starts no sound", false},
        OfficeCase{2,
                   "Level 2: first object 'QuietDesk' has no audio source: the office starts "
                   "no sound",
                   false}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace world_test
