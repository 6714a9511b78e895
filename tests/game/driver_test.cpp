// The driver in-process: every malformed line answers an error and the session goes on.
#include <gtest/gtest.h>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_options.h"
#include "tests/support/test_world.h"

namespace {

// Builds a headless game in a temporary folder of its own for each test, and lets the test talk to
// it in driver lines without starting another process.
class DriverSession : public ::testing::Test {
  protected:
    void SetUp() override {
        cafe::Options o = testing_support::headlessGameOptions(dir.path(), 7);
        o.script = "-";
        std::string error;
        app = cafe::GameApp::create(o, "cafe", error);
        // A fatal failure here leaves SetUp at once, before app is used, and gtest then skips the
        // test body.
        ASSERT_TRUE(app) << error;
        app->world().log().setEcho(false);
        driver = std::make_unique<cafe::Driver>(*app);
    }
    // Sends one line and returns the parsed answer. A blank or comment line gives empty text,
    // which is not JSON, so those go to handleLine directly. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    engine::Value ask(const std::string& line) {
        std::string out = driver->handleLine(line);
        auto r = engine::parseJson(out);
        EXPECT_TRUE(r.ok()) << out;
        return r.value;
    }
    // Members are destroyed in reverse order: the driver, which was built on app, goes first, then
    // the app, and the folder last.
    testing_support::TempDir dir;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
};

}  // namespace

TEST_F(DriverSession, AnswersEveryBadLineWithAnErrorAndGoesOn) {
    // Broken JSON, wrong top-level kinds, missing or ill-typed members, unknown names, and values
    // out of range such as a negative or enormous step. They share one session, so each line also
    // shows that the one before left it able to answer.
    const char* bad[] = {"{",
                         "[]",
                         "42",
                         "{\"cmd\": 5}",
                         "{\"nocmd\": 1}",
                         "{\"cmd\": \"fly\"}",
                         "{\"cmd\": \"step\"}",
                         "{\"cmd\": \"step\", \"seconds\": -1}",
                         "{\"cmd\": \"step\", \"frames\": 1.5}",
                         "{\"cmd\": \"field\", \"field\": \"Nope.x\"}",
                         "{\"cmd\": \"field\", \"field\": \"GameManager\"}",
                         "{\"cmd\": \"field\", \"field\": \"GameManager.Nope\"}",
                         "{\"cmd\": \"field\", \"field\": \"GameManager.Level[0]\"}",
                         "{\"cmd\": \"call\", \"type\": \"GameManager\", \"op\": \"Nope\"}",
                         "{\"cmd\": \"call\", \"type\": \"GameManager\", \"op\": \"ChangeScene\"}",
                         "{\"cmd\": \"load\", \"scene\": \"../../etc/passwd\"}",
                         "{\"cmd\": \"setpref\", \"key\": \"k\"}",
                         "{\"cmd\": \"log\", \"since\": -4}",
                         "{\"cmd\": \"find\"}",
                         "{\"cmd\": \"tap\", \"path\": \"No/Such/Control\"}",
                         "\xff\xfe",
                         "{\"cmd\": \"step\", \"seconds\": 1e300}"};
    for (const char* line : bad) {
        engine::Value v = ask(line);
        // The fallback is true, so an answer with no "ok" at all fails too.
        EXPECT_FALSE(v.getBool("ok", true)) << line;
        EXPECT_FALSE(v.getString("error").empty()) << line;
    }
    EXPECT_EQ(driver->handleLine("   "), "");
    EXPECT_EQ(driver->handleLine("# a comment"), "");
    engine::Value st = ask(R"({"cmd": "state"})");
    EXPECT_TRUE(st.getBool("ok"));
    // The refused load and call lines have not moved the game off its first scene.
    EXPECT_EQ(st.getString("scene"), "MainMenu");
}

TEST_F(DriverSession, StepsTimeLoadsScenesAndReadsFields) {
    engine::Value s = ask(R"({"cmd": "step", "seconds": 0.5})");
    // Half a second is 30 frames, so a step runs at 60 frames a second.
    EXPECT_EQ(s.getInt("frames"), 30);
    EXPECT_EQ(ask(R"({"cmd": "load", "scene": "Level", "level": 2})").getString("scene"), "Level");
    EXPECT_EQ(ask(R"({"cmd": "field", "field": "GameManager.Level"})").getInt("value"), 2);
    engine::Value inst = ask(R"({"cmd": "field", "field": "GameManager.instance"})");
    // A field that refers to an object answers with a nested object naming its type, not a plain
    // value.
    EXPECT_EQ(inst.find("value")->getString("type"), "GameManager");
    EXPECT_EQ(ask(R"({"cmd": "record"})").find("record")->getInt("Cash"), 0);
    ask(R"({"cmd": "setpref", "key": "Quality", "int": 2})");
    EXPECT_EQ(ask(R"({"cmd": "prefs"})").find("prefs")->getInt("Quality"), 2);
    engine::Value log = ask(R"({"cmd": "log", "since": 0})");
    // Counting from 0, next equals the number of lines handed over, so it is also the number the
    // following line will get.
    EXPECT_EQ(static_cast<size_t>(log.getInt("next")), log.find("lines")->size());
}

TEST_F(DriverSession, TapsOnlyWhatAFingerCanReachAndNamesWhatTookIt) {
    // A click that changes the scene still answers the control that took it.
    ask(R"({"cmd": "load", "scene": "Level"})");
    ask(R"({"cmd": "step", "frames": 1})");
    engine::Value t = ask(R"({"cmd": "tap", "path": "Canvas/Levels/Level1"})");
    EXPECT_EQ(t.getString("hit"), "Canvas/Levels/Level1");
    // No step is sent in between: the click has taken effect by the time tap answers.
    EXPECT_EQ(ask(R"({"cmd": "state"})").getString("scene"), "Loading");

    // A control pushed past the window's edge can't be tapped: the script hears why.
    ask(R"({"cmd": "load", "scene": "Level"})");
    app->world()
        .findByPath("Canvas/BackButton")
        ->getComponent<engine::RectTransform>()
        ->anchoredPosition = {-400, -28};
    engine::Value off = ask(R"({"cmd": "tap", "path": "Canvas/BackButton"})");
    EXPECT_FALSE(off.getBool("ok", true));
    EXPECT_NE(off.getString("error").find("'Canvas/BackButton' is off the screen"),
              std::string::npos)
        << off.getString("error");
    EXPECT_EQ(ask(R"({"cmd": "state"})").getString("scene"), "Level");
}

TEST_F(DriverSession, LoadingFromAPausedPanelRunsTheNextSceneAtFullSpeed) {
    ask(R"({"cmd": "load", "scene": "GamePlay", "level": 8})");
    ask(R"({"cmd": "call", "type": "UIManager", "op": "OpenPausePanel"})");
    // Pausing is checked as nearly stopped and not as exactly 0, while the load below must bring
    // back exactly 1.
    EXPECT_LT(ask(R"({"cmd": "state"})").find("timeScale")->asDouble(), 0.01);
    ask(R"({"cmd": "load", "scene": "MainMenu"})");
    EXPECT_EQ(ask(R"({"cmd": "state"})").find("timeScale")->asDouble(), 1);
}

TEST_F(DriverSession, KeysAndFingersRefuseWhatNoPlayerCouldDo) {
    // A key needs a known name and a true or false for down, so 1 is refused. A finger needs an id
    // in range, a known phase, a place within 0 to 1, and a down before its move or up.
    const char* bad[] = {
        R"({"cmd": "key", "key": "Nope", "down": true})",
        R"({"cmd": "key", "key": "W"})",
        R"({"cmd": "key", "key": "W", "down": 1})",
        R"({"cmd": "pointer", "id": 100, "phase": "down", "x": 0.5, "y": 0.5})",
        R"({"cmd": "pointer", "id": -1, "phase": "down", "x": 0.5, "y": 0.5})",
        R"({"cmd": "pointer", "id": 0, "phase": "move", "x": 0.5, "y": 0.5})",
        R"({"cmd": "pointer", "id": 0, "phase": "up", "x": 0.5, "y": 0.5})",
        R"({"cmd": "pointer", "id": 0, "phase": "hover", "x": 0.5, "y": 0.5})",
        R"({"cmd": "pointer", "id": 0, "phase": "down", "x": 1.5, "y": 0.5})",
        R"({"cmd": "walk", "name": "Dealer"})",
        R"({"cmd": "drive", "name": "Dealer"})",
        R"({"cmd": "walk", "name": "Dealer", "timeout": 0})",
    };
    for (const char* line : bad) {
        engine::Value v = ask(line);
        EXPECT_FALSE(v.getBool("ok", true)) << line;
        EXPECT_FALSE(v.getString("error").empty()) << line;
    }
    ask(R"({"cmd": "pointer", "id": 3, "phase": "down", "x": 0.5, "y": 0.5})");
    EXPECT_FALSE(
        ask(R"({"cmd": "pointer", "id": 3, "phase": "down", "x": 0.5, "y": 0.5})").getBool("ok"))
        << "a finger already down cannot go down again";
    ask(R"({"cmd": "pointer", "id": 3, "phase": "up", "x": 0.5, "y": 0.5})");
    EXPECT_EQ(ask(R"({"cmd": "key", "key": "left shift", "down": true})").find("held")->size(), 1u);
    engine::Value held = ask(R"({"cmd": "key", "key": "Space", "down": true})");
    // "left shift" was accepted in lower case and comes back as Left Shift. Space was pressed last
    // but is listed first, so the list does not follow the order of pressing.
    EXPECT_EQ(engine::toJson(*held.find("held")), R"(["Space","Left Shift"])");
}

// Held keys and a dragged stick walk the character through the on-screen controls, as the
// window's keyboard and a finger do; hiding the controls stops it.
TEST_F(DriverSession, HeldKeysAndADraggedStickWalkTheCharacter) {
    ask(R"({"cmd": "load", "scene": "GamePlay", "level": 1})");
    ask(R"({"cmd": "step", "frames": 2})");
    ask(R"({"cmd": "tap", "field": "UIManager.SkipBtn"})");
    ask(R"({"cmd": "step", "frames": 2})");
    engine::GameObject* player = app->world().findByPath("Player");
    ASSERT_TRUE(player);
    auto z = [&] { return player->transform().position().z; };
    const float start = z();
    ask(R"({"cmd": "key", "key": "W", "down": true})");
    ask(R"({"cmd": "step", "seconds": 0.5})");
    EXPECT_GT(z(), start + 1.5f) << "facing the café, W walks north";
    EXPECT_FALSE(ask(R"({"cmd": "walk", "name": "Door"})").getBool("ok"))
        << "walk refuses while the script holds keys";
    ask(R"({"cmd": "key", "key": "W", "down": false})");
    // The release gets two frames to take effect before the resting place is noted; after that z
    // must hold still.
    ask(R"({"cmd": "step", "frames": 2})");
    const float stopped = z();
    ask(R"({"cmd": "step", "seconds": 0.5})");
    EXPECT_FLOAT_EQ(z(), stopped);

    // A finger pushes the stick (bottom left) down: the character walks back.
    engine::Value rect = ask(R"({"cmd": "ui", "path": "MobileControlCanvas/Stick"})");
    // The rect is x, y, width and height in pixels of the 1280 by 720 screen. The pointer wants
    // fractions, so a stick at x 100 and 200 wide would have its centre at 200 / 1280, about
    // 0.156. r refers into rect, which must outlive it.
    const engine::Array& r = rect.find("rect")->asArray();
    const double cx = (r[0].asDouble() + r[2].asDouble() / 2) / 1280;
    const double cy = (r[1].asDouble() + r[3].asDouble() / 2) / 720;
    // Sends one pointer event at the stick's centre, shifted by dy of the screen height, and runs
    // one frame on it. y grows downwards: 0.1 is 72 pixels below the centre.
    auto finger = [&](const char* phase, double dy) {
        ask(std::string(R"({"cmd": "pointer", "id": 0, "phase": ")") + phase + R"(", "x": )" +
            std::to_string(cx) + R"(, "y": )" + std::to_string(cy + dy) + "}");
        ask(R"({"cmd": "step", "frames": 1})");
    };
    finger("down", 0);
    finger("move", 0.1);
    ask(R"({"cmd": "step", "seconds": 0.5})");
    EXPECT_LT(z(), stopped - 1.0f);
    finger("up", 0.1);
    const float back = z();
    ask(R"({"cmd": "step", "seconds": 0.5})");
    EXPECT_NEAR(z(), back, 0.1f) << "the stick springs back when the finger lifts";
}

TEST(GameStart, ADataFolderThatCantBeUsedStopsTheStartWithAClearMessage) {
    testing_support::TempDir dir;
    std::string plainFile = dir.write("not-a-folder", "x");
    // A plain file cannot serve as a folder, nor can one be made beneath it.
    for (const std::string& dataDir : {plainFile, plainFile + "/below"}) {
        cafe::Options o;
        o.headless = true;
        o.script = "-";
        o.dataDir = dataDir;
        o.assetsDir = std::string(CAFE_SOURCE_DIR) + "/assets";
        std::string error;
        EXPECT_FALSE(cafe::GameApp::create(o, "cafe", error)) << dataDir;
        EXPECT_NE(error.find("the data folder " + dataDir + " can't be used"), std::string::npos)
            << error;
    }
}

TEST(LogLimits, TheFileIsRotatedAndTheCaptureKeepsTheLatestLinesWithinItsBytes) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/cafe.log";
    engine::Log log;
    log.setEcho(false);
    ASSERT_TRUE(log.openFile(file));
    log.setFileLimit(2000);
    log.setTailLimit(50);
    for (int i = 0; i < 500; ++i)
        log.info("line " + std::to_string(i) + std::string(40, '.'));
    EXPECT_EQ(log.size(), 500u);  // numbered from the start
    auto kept = log.linesSince(0);
    ASSERT_EQ(kept.size(), 50u);
    EXPECT_EQ(kept.front().text.rfind("line 450", 0), 0u);
    EXPECT_EQ(log.linesSince(499).size(), 1u);
    EXPECT_TRUE(log.linesSince(500).empty());
    auto now = engine::readFile(file), old = engine::readFile(file + ".1");
    ASSERT_TRUE(now && old);
    EXPECT_LE(now->size(), 2100u);
    EXPECT_LE(old->size(), 2100u);
    EXPECT_NE(now->find("line 499"), std::string::npos);

    // Long lines are held to a byte budget too: the latest ones that fit, the newest always.
    log.setTailLimit(5000);
    // The line limit is now too high to matter, so the bytes decide. A record is 998 or 999
    // characters, so ten fit in 10000, and at least nine are asked for below.
    log.setTailBytes(10000);
    for (int i = 0; i < 100; ++i)
        log.info("record " + std::to_string(i) + std::string(990, '.'));
    kept = log.linesSince(0);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().text.rfind("record 99", 0), 0u);
    size_t bytes = 0;
    for (const auto& l : kept)
        bytes += l.text.size();
    EXPECT_LE(bytes, 10000u);
    EXPECT_GE(kept.size(), 9u);
    log.info(std::string(20000, 'x'));
    // This line is twice the whole budget, yet it stays and pushes out the rest.
    ASSERT_EQ(log.linesSince(0).size(), 1u);
    // 500 short lines, 100 records and the long one, whether still kept or not.
    EXPECT_EQ(log.size(), 601u);
}
