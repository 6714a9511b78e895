// The real window and sound device, run under a headless display (SDL's offscreen video
// driver when no X display is there): the main menu shows something, the window closes
// cleanly, sound reaches the device, and no device means silence with one log line.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/game_app.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/render/minimap.h"
#include "engine/render/render_system.h"
#include "tests/platform/fixture.h"
#include "tests/platform/wav.h"

// Under the sanitizers: the system's software GL driver, which SDL loads and unloads, leaves
// a few hundred bytes behind that can't be traced to any code of ours (the module is gone
// by the time leaks are reported). Leaks of the engine and the game are checked by every
// other test program; this one still checks every access and every undefined behaviour.
extern "C" __attribute__((used)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace {

using platform_tests::gameAssets;

// A main menu of our own: a camera over a floor, a title and a button.
const char* kFixtureMenu = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8], "rotation": [15, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane",
     "material": {"color": "#6a8f5a"}}]},
  {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer",
     "material": {"color": "#c04040"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
       "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 120]},
       {"type": "Text", "text": "Gaming Cafe", "fontSize": 64, "alignment": "middleCenter"}]},
    {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [300, 90],
       "anchoredPosition": [0, -200]}, {"type": "Image", "color": "#ff9a30"}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
       "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "PLAY",
       "fontSize": 40, "alignment": "middleCenter", "color": "#202020"}]}]}]}]})";

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    std::unique_ptr<cafe::GameApp> start(const std::string& assets) {
        cafe::Options o;
        o.headless = false;
        o.script = "-";  // scripted: frames are stepped here, no waiting for focus
        o.assetsDir = assets;
        o.dataDir = data.path();
        o.seedGiven = true;
        o.seed = 1;
        std::string error;
        auto app = cafe::GameApp::create(o, "cafe", error);
        EXPECT_TRUE(app) << error;
        return app;
    }
    // Copies the game's assets with our own main menu in place of the real one.
    std::string fixtureAssets() {
        platform_tests::copyGameAssets(assets);
        assets.write("scenes/MainMenu.json", kFixtureMenu);
        return assets.path();
    }
    std::string command(cafe::Driver& d, const std::string& line) { return d.handleLine(line); }

    testing_support::TempDir data, assets, out;
};

// Not blank: many colours, and no single colour covering nearly everything.
void expectNotBlank(const std::string& file) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px) << file;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::map<int, int> colours;
    for (int i = 0; i < w * h; ++i)
        ++colours[(px[i * 3] >> 3) << 10 | (px[i * 3 + 1] >> 3) << 5 | (px[i * 3 + 2] >> 3)];
    stbi_image_free(px);
    int most = 0;
    for (auto& [c, count] : colours)
        most = std::max(most, count);
    EXPECT_GT(colours.size(), 16u);
    EXPECT_LT(most, w * h * 0.9);
}

}  // namespace

TEST_F(Window, TheMainMenuShowsUpInTheWindow) {
    auto app = start(fixtureAssets());
    ASSERT_TRUE(app);
    cafe::Driver driver(*app);
    EXPECT_EQ(command(driver, R"({"cmd": "step", "frames": 5})"),
              R"({"ok":true,"frames":5,"scene":"MainMenu"})");
    std::string file = out.path() + "/menu.png";
    EXPECT_EQ(command(driver, R"({"cmd": "screenshot", "file": ")" + file + "\"}"),
              R"({"ok":true,"file":")" + file + "\"}");
    expectNotBlank(file);
    // The UI is drawn over the world: the play button's colour at its place.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(px);
    const unsigned char* at = px + (560 * w + 540) * 3;
    EXPECT_NEAR(at[0], 0xff, 8);
    EXPECT_NEAR(at[1], 0x9a, 8);
    EXPECT_NEAR(at[2], 0x30, 8);
    stbi_image_free(px);
    EXPECT_EQ(command(driver, R"({"cmd": "tap", "path": "Canvas/Play"})"),
              R"({"ok":true,"hit":"Canvas/Play"})");
}

TEST_F(Window, TheGamesOwnMainMenuShowsUp) {
    auto app = start(gameAssets());
    ASSERT_TRUE(app);
    cafe::Driver driver(*app);
    // A later launch: no intro, the menu at once.
    command(driver, R"({"cmd": "setpref", "key": "FirstTime", "int": 1})");
    EXPECT_EQ(command(driver, R"({"cmd": "load", "scene": "MainMenu"})"),
              R"({"ok":true,"scene":"MainMenu"})");
    command(driver, R"({"cmd": "step", "frames": 10})");
    std::string file = out.path() + "/game-menu.png";
    command(driver, R"({"cmd": "screenshot", "file": ")" + file + "\"}");
    expectNotBlank(file);
}

TEST_F(Window, AMapIsRedrawnOnlyWhenWhatItShowsChanges) {
    platform_tests::copyGameAssets(assets);
    assets.write("scenes/MainMenu.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -8],
       "components": [{"type": "Camera"}]},
      {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane"}]},
      {"name": "Crate", "position": [2, 0.5, 0], "components": [{"type": "MeshRenderer"}]},
      {"name": "MapCam", "components": [{"type": "Camera"}, {"type": "Minimap",
         "target": "Floor", "image": "MiniMap/Map", "height": 20, "rotateWithTarget": false}]},
      {"name": "MiniMap", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [{"name": "Map", "components": [{"type": "RectTransform",
         "sizeDelta": [200, 200]}, {"type": "RawImage"}]}]}]})");
    auto app = start(assets.path());
    ASSERT_TRUE(app);
    auto& stats = app->world().get<engine::RenderSystem>()->stats();
    auto frame = [&] {
        // Past the map's shortest interval between redraws.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        app->frame(1.0 / 60);
        return stats.textureViews;
    };
    frame();
    EXPECT_EQ(frame(), 0) << "nothing moved";
    app->world().find("Crate")->transform().setPosition({-2, 0.5, 1});
    EXPECT_EQ(frame(), 1) << "the crate moved";
    EXPECT_EQ(frame(), 0);
    app->world().find("MapCam")->getComponent<engine::Minimap>()->height = 25;
    EXPECT_EQ(frame(), 1) << "the map's camera moved";
}

// Four colours in the quarters of a 64-pixel picture, drawn 256 pixels wide at the screen's
// top left: each quarter keeps its colour through the UI's shared texture, right to the
// picture's edges, and the picture next to it is not bled into.
TEST_F(Window, PicturesInTheUiKeepTheirColoursToTheirEdges) {
    platform_tests::copyGameAssets(assets);
    std::vector<unsigned char> px;
    const unsigned char quarter[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const unsigned char* c = quarter[(y / 32) * 2 + x / 32];
            px.insert(px.end(), {c[0], c[1], c[2], 255});
        }
    std::string file;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data),
                                                   static_cast<size_t>(size));
        },
        &file, 64, 64, 4, px.data(), 64 * 4);
    assets.write("textures/quarters.png", file);
    assets.write("scenes/MainMenu.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera",
         "backgroundColor": "#000000"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [
        {"name": "Quarters", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
           "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [256, 256]},
           {"type": "Image", "sprite": "textures/quarters.png"}]},
        {"name": "White", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
           "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [256, 0],
           "sizeDelta": [64, 64]}, {"type": "Image", "color": "#ffffff"}]}]}]})");
    auto app = start(assets.path());
    ASSERT_TRUE(app);
    cafe::Driver driver(*app);
    command(driver, R"({"cmd": "step", "frames": 2})");
    std::string shot = out.path() + "/quarters.png";
    command(driver, R"({"cmd": "screenshot", "file": ")" + shot + "\"}");
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(img);
    // The reference layout is 1280x720, the window too: one unit is one pixel.
    struct Probe {
        int x, y, quarter;
    } probes[] = {{64, 64, 0},  {192, 64, 1},  {64, 192, 2}, {192, 192, 3},
                  {0, 0, 0},    {255, 0, 1},   {0, 255, 2},  {255, 255, 3},
                  {125, 64, 0}, {130, 192, 3}, {64, 125, 0}, {192, 130, 3}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const unsigned char* at = img + (p.y * w + p.x) * 3;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(at[c], quarter[p.quarter][c], 70);
    }
    const unsigned char* white = img + (32 * w + 290) * 3;
    EXPECT_GT(white[0] + white[1] + white[2], 3 * 245);
    stbi_image_free(img);
}

TEST_F(Window, ClosingTheWindowQuitsCleanly) {
    auto app = start(fixtureAssets());
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->frame(1.0 / 60));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app->frame(1.0 / 60));
    EXPECT_TRUE(app->quitRequested());
    app.reset();  // the world goes first, then the window: no crash, nothing left open
}

// At half the device's rate the clip goes through the general conversion; at its rate, mono
// is only doubled into stereo. Either way every sample reaches both ears, twice.
TEST_F(Window, SoundReachesTheDevice) {
    for (int rate : {22050, 44100}) {
        SCOPED_TRACE(rate);
        std::string pcm = out.path() + "/out" + std::to_string(rate) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", pcm.c_str(), 1);
        std::vector<double> tone;
        for (int i = 0; i < 8000; ++i)
            tone.push_back(0.5 * std::sin(i * 0.2 * 22050 / rate));
        {
            auto app = start(fixtureAssets());
            ASSERT_TRUE(app);
            std::string err;
            auto clip = engine::decodeWav(platform_tests::makeWav(1, 16, 1, rate, tone), err);
            ASSERT_TRUE(clip) << err;
            auto* audio = app->world().get<engine::AudioSystem>();
            audio->backend().playOneShot(audio->newVoice(), *clip, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            // The mixer holds the clip in its own format now: our copy is gone, its length
            // stays, and the clip plays again from the mixer's copy.
            EXPECT_TRUE(clip->samples().empty());
            EXPECT_EQ(clip->frames(), tone.size());
            audio->backend().playOneShot(audio->newVoice(), *clip, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        unsetenv("SDL_DISKAUDIOFILE");
        std::ifstream in(pcm, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1000u);
        auto sample = [&](size_t i) {
            return static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                        (static_cast<unsigned char>(bytes[i + 1]) << 8));
        };
        size_t loud = 0, uneven = 0;
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            for (size_t k : {i, i + 2})
                if (std::abs(sample(k)) > 4000) ++loud;
            if (std::abs(sample(i) - sample(i + 2)) > 1) ++uneven;
        }
        // Of the tone's samples at 44.1 kHz, 84 % are loud: both plays reached the device
        // whole, in both channels alike.
        double frames = 8000.0 * 44100 / rate;
        EXPECT_GT(static_cast<double>(loud), 0.74 * 2 * 2 * 0.84 * frames);
        EXPECT_EQ(uneven, 0u);
    }
}

TEST_F(Window, WithoutASoundDeviceTheGamePlaysSilentWithOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto app = start(fixtureAssets());
    ASSERT_TRUE(app);
    size_t lines = 0;
    for (const auto& l : app->world().log().linesSince(0))
        if (l.text.rfind("No audio device", 0) == 0) ++lines;
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(app->frame(1.0 / 60));
}

TEST_F(Window, HeadlessRunsOpenNoWindowAndNoSoundDevice) {
    cafe::Options o;
    o.headless = true;
    o.script = "-";
    o.assetsDir = fixtureAssets();
    o.dataDir = data.path();
    std::string error;
    auto app = cafe::GameApp::create(o, "cafe", error);
    ASSERT_TRUE(app) << error;
    for (int i = 0; i < 3; ++i)
        app->frame(1.0 / 60);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
}
