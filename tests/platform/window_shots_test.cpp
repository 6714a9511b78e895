// Screenshots of the game in its window, kept under build/screenshots/ so that a change of
// look can be seen and compared: each level's opening (its cut-scene camera), and each
// building seen as the player stands in it. Each must show a real picture.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "tests/platform/fixture.h"

extern "C" __attribute__((used)) const char* __lsan_default_options() {
    return "detect_leaks=0";  // the system's GL driver's own leftovers; see window_test.cpp
}

namespace {

// Many colours, none covering nearly the whole picture, and not one flat tone of grey.
void expectAPicture(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << file;
    std::map<int, int> colours;
    for (int i = 0; i < w * h; ++i)
        ++colours[(px[i * 3] >> 3) << 10 | (px[i * 3 + 1] >> 3) << 5 | (px[i * 3 + 2] >> 3)];
    stbi_image_free(px);
    int most = 0;
    for (auto& [c, count] : colours)
        most = std::max(most, count);
    EXPECT_GT(colours.size(), 64u) << file;
    EXPECT_LT(most, w * h * 0.6) << file;
}

TEST(WindowShots, EachLevelsOpeningAndEachBuilding) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    testing_support::TempDir data;
    cafe::Options o;
    o.headless = false;
    o.script = "-";
    o.assetsDir = platform_tests::gameAssets();
    o.dataDir = data.path();
    o.seedGiven = true;
    o.seed = 1;
    o.ads = "none";
    std::string error;
    auto app = cafe::GameApp::create(o, "cafe", error);
    ASSERT_TRUE(app) << error;
    cafe::Driver driver(*app);
    std::string dir = std::string(CAFE_BUILD_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    auto shot = [&](const std::string& name) {
        std::string file = dir + "/" + name + ".png";
        EXPECT_EQ(driver.handleLine(R"({"cmd": "screenshot", "file": ")" + file + "\"}"),
                  R"({"ok":true,"file":")" + file + "\"}");
        driver.handleLine(R"({"cmd": "step", "frames": 1})");
        expectAPicture(file);
    };
    driver.handleLine(R"({"cmd": "setpref", "key": "FirstTime", "int": 1})");
    for (int level = 0; level < 10; ++level) {
        std::string load =
            R"({"cmd": "load", "scene": "GamePlay", "level": )" + std::to_string(level) + "}";
        EXPECT_EQ(driver.handleLine(load), R"({"ok":true,"scene":"GamePlay"})");
        driver.handleLine(R"({"cmd": "step", "frames": 20})");
        shot("level" + std::to_string(level) + "-opening");
    }
    driver.handleLine(R"({"cmd": "tap", "field": "UIManager.SkipBtn"})");
    driver.handleLine(R"({"cmd": "step", "frames": 5})");
    // Who or what stands for each building: the office, the café, the shops.
    for (const char* who :
         {"Dealer", "My Keyboard", "Shop Keeper", "Painter", "Artist", "Designer"}) {
        std::string cmd = who == std::string("My Keyboard") ? "goto" : "look";
        std::string answer =
            driver.handleLine(R"({"cmd": ")" + cmd + R"(", "name": ")" + who + "\"}");
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << who << ": " << answer;
        driver.handleLine(R"({"cmd": "step", "frames": 5})");
        std::string name = who;
        for (char& c : name)
            if (c == ' ') c = '_';
        shot("at-" + name);
    }
    // The café's double door from the pavement where customers turn in: shut, then open.
    auto from = [&](const char* point) {
        driver.handleLine(R"({"cmd": "goto", "path": ")" + std::string(point) + "\"}");
        driver.handleLine(R"({"cmd": "step", "frames": 5})");
    };
    driver.handleLine(R"({"cmd": "look", "path": "Town/Cafe/DoorHinge/Door"})");
    from("Waypoints/In2");
    shot("at-Cafe_Door");
    driver.handleLine(R"({"cmd": "look", "path": "Town/Cafe/DoorHinge/Door"})");
    driver.handleLine(R"({"cmd": "step", "frames": 2})");  // the interact button lights up
    EXPECT_NE(driver.handleLine(R"({"cmd": "interact"})").find("InteractButton"),
              std::string::npos);
    from("Waypoints/In2");
    shot("at-Cafe_Door_Open");
}

}  // namespace
