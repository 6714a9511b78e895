// The driver's screen commands in a headless run: ui, tap, type, audio and screenshot.
#include <gtest/gtest.h>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "engine/core/json.h"
#include "tests/platform/fixture.h"
#include "tests/platform/wav.h"

namespace {

// Drives the whole app without a window by handing JSON command lines to the driver and checking
// the JSON replies. This menu replaces the game's main menu scene, so the expected positions,
// texts and sounds depend on the scene below and not on the shipped one. The fixture copies the
// assets, writes the menu and a clip over them, creates the app and its driver, and runs two
// frames. Tests then send commands through ask(), and a command that fails still answers in JSON,
// with ok false and an error text.
const char* kMenu = R"({"objects": [
  {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/Tune.wav",
     "label": "music"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 90]},
       {"type": "Image", "color": [1, 0.5, 0, 1]},
       {"type": "Button", "onClick": [{"target": "Speaker", "component": "AudioSource", "op": "Play"}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"},
       {"type": "Text", "text": "PLAY"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Under", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200]},
       {"type": "Image"}, {"type": "Button"}]},
    {"name": "Cover", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200],
       "sizeDelta": [400, 200]}, {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "Progress", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200]},
       {"type": "Image", "imageType": "filled", "fillMethod": "radial", "fillAmount": 0.25}]},
    {"name": "Name", "components": [{"type": "RectTransform", "anchoredPosition": [400, 0]},
       {"type": "Image"}, {"type": "InputField", "textComponent": "Canvas/Name/Text",
        "characterLimit": 4}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
  ]}]})";

class ScreenCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The copy comes first because it overwrites existing files, and would put the game's own
        // menu back over the test's.
        platform_tests::copyGameAssets(assets);
        assets.write("scenes/MainMenu.json", kMenu);
        assets.write("audio/Tune.wav",
                     platform_tests::makeWav(1, 16, 1, 8000, std::vector<double>(8000, 0.1)));
        cafe::Options o;
        o.headless = true;
        o.script = "-";
        o.dataDir = data.path();
        o.assetsDir = assets.path();
        o.seedGiven = true;
        std::string error;
        app = cafe::GameApp::create(o, "cafe", error);
        ASSERT_TRUE(app) << error;
        app->world().log().setEcho(false);
        driver = std::make_unique<cafe::Driver>(*app);
        ask(R"({"cmd": "step", "frames": 2})");
    }
    // Sends one command line and returns the parsed reply. A reply that isn't valid JSON fails the
    // test here, whatever the caller goes on to check.
    engine::Value ask(const std::string& line) {
        auto r = engine::parseJson(driver->handleLine(line));
        EXPECT_TRUE(r.ok());
        return r.value;
    }
    // Members are destroyed in reverse order: the driver before the app it refers to, and the app
    // before the folders it was given.
    testing_support::TempDir assets, data;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
};

}  // namespace

TEST_F(ScreenCommands, UiDescribesAnElement) {
    engine::Value v = ask(R"({"cmd": "ui", "path": "Canvas/Play"})");
    EXPECT_TRUE(v.getBool("ok"));
    // Play has no Text of its own, so this comes from its Label child.
    EXPECT_EQ(v.getString("text"), "PLAY");
    EXPECT_TRUE(v.getBool("interactable"));
    EXPECT_TRUE(v.getBool("enabled"));
    EXPECT_TRUE(v.getBool("activeInHierarchy"));
    EXPECT_EQ(engine::toJson(*v.find("color")), "[1,0.5,0,1]");
    // The 300 x 90 button is centred on a 1280 x 720 screen: (1280 - 300) / 2 = 490 and (720 - 90)
    // / 2 = 315.
    EXPECT_EQ(engine::toJson(*v.find("rect")), "[490,315,300,90]");
    EXPECT_DOUBLE_EQ(ask(R"({"cmd": "ui", "path": "Progress"})").getDouble("fill"), 0.25);
    // The fallback is true, so a reply that lacks the field fails the check instead of passing as
    // false. The ok checks for failing commands do the same.
    EXPECT_FALSE(
        ask(R"({"cmd": "ui", "path": "Canvas/Hidden"})").getBool("activeInHierarchy", true));
    EXPECT_FALSE(ask(R"({"cmd": "ui", "path": "Canvas/Nope"})").getBool("ok", true));
}

TEST_F(ScreenCommands, TapsGoThroughTheEventSystemAndSoundsAreReported) {
    EXPECT_EQ(ask(R"({"cmd": "tap", "path": "Canvas/Play"})").getString("hit"), "Canvas/Play");
    engine::Value a = ask(R"({"cmd": "audio"})");
    EXPECT_EQ(engine::toJson(*a.find("events")),
              R"([{"source":"music","op":"play","clip":"Tune"}])");
    // next is the value to pass as since: one event has been reported, so asking from 1 returns an
    // empty list.
    EXPECT_EQ(a.getInt("next"), 1);
    EXPECT_EQ(engine::toJson(*ask(R"({"cmd": "audio", "since": 1})").find("events")), "[]");
    // Hidden and covered controls take nothing.
    EXPECT_TRUE(ask(R"({"cmd": "tap", "path": "Canvas/Hidden"})").find("hit")->isNull());
    // Cover comes after Under among the canvas's children and lies over it. Its half-transparent
    // image has no button, yet it still blocks the tap, and hit is present but null.
    EXPECT_TRUE(ask(R"({"cmd": "tap", "path": "Canvas/Under"})").find("hit")->isNull());
}

TEST_F(ScreenCommands, TypeFillsAnInputFieldByItselfOrByItsLabel) {
    // "Zoë" is three characters but four bytes in UTF-8, so a limit counted in bytes would already
    // be full here.
    EXPECT_EQ(ask(R"({"cmd": "type", "path": "Canvas/Name", "text": "Zoë"})").getString("text"),
              "Zoë");
    // The path names the label, yet the text goes to the field that uses it. Typing appends, so
    // only the x of "xyz" fits.
    EXPECT_EQ(
        ask(R"({"cmd": "type", "path": "Canvas/Name/Text", "text": "xyz"})").getString("text"),
        "Zoëx");  // four characters at most
    EXPECT_EQ(ask(R"({"cmd": "ui", "path": "Canvas/Name/Text"})").getString("text"), "Zoëx");
    engine::Value bad = ask(R"({"cmd": "type", "path": "Canvas/Play", "text": "a"})");
    EXPECT_FALSE(bad.getBool("ok", true));
    EXPECT_NE(bad.getString("error").find("not an input field"), std::string::npos);
}

TEST_F(ScreenCommands, ScreenshotsNeedTheWindow) {
    engine::Value v = ask(R"({"cmd": "screenshot", "file": "/tmp/x.png"})");
    EXPECT_FALSE(v.getBool("ok", true));
    // The error has to name the option that stands in the way, so that whoever sent the command
    // knows how to run it instead.
    EXPECT_NE(v.getString("error").find("without --headless"), std::string::npos);
}
