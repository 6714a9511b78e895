// Sunlight and shadow in the window: where the shadow map is drawn, a caster's shadow
// darkens the floor beside it and nowhere else; at the quality without one, the floor is
// lit as brightly in the open as with it, and not darkened where the shadow would fall.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <string>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "tests/platform/fixture.h"
#include "tests/platform/window_app.h"

namespace {

// Seen from straight above, in clear air (the qualities differ in how far fog reaches): a
// grey floor, and a tall box whose shadow the sun, low in the south, lays towards the north;
// and a textured crate in a corner, so that pictures are bound between frames.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 14, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [45, 0, 0], "components": [{"type": "Light"}]},
  {"name": "Air", "components": [{"type": "RenderSettings", "fog": false}]},
  {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "plane",
     "material": {"color": "#b0b0b0"}}]},
  {"name": "Tower", "position": [0, 2, 0], "scale": [1, 4, 1], "components": [
     {"type": "MeshRenderer", "castShadows": true, "material": {"color": "#808080"}}]},
  {"name": "Crate", "position": [-4, 0.5, -4], "components": [{"type": "MeshRenderer",
     "material": {"mainTexture": "textures/world/grass.png"}}]}]})";

class Shadows : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_tests::copyGameAssets(assets);
        assets.write("scenes/MainMenu.json", kScene);
        std::string error;
        app = platform_tests::startWindowed(assets.path(), data.path(), error);
        ASSERT_TRUE(app) << error;
        driver = std::make_unique<cafe::Driver>(*app);
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // The brightness (sum of the channels) at each world point, at a quality level.
    std::vector<int> brightness(int quality, std::initializer_list<engine::Vec3> points) {
        app->world().get<engine::Application>()->setQualityLevel(quality);
        for (int i = 0; i < 3; ++i)
            app->frame(1.0 / 60);
        std::string file = out.path() + "/shot.png";
        driver->handleLine(R"({"cmd": "screenshot", "file": ")" + file + "\"}");
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
        std::vector<int> seen;
        if (!px) return seen;
        engine::Camera* cam = app->world().get<engine::RenderSystem>()->screenCamera();
        for (engine::Vec3 p : points) {
            engine::Vec2 at = cam->worldToScreenPoint(p);
            const unsigned char* c = px + (static_cast<int>(at.y) * w + static_cast<int>(at.x)) * 3;
            seen.push_back(c[0] + c[1] + c[2]);
        }
        stbi_image_free(px);
        return seen;
    }

    testing_support::TempDir data, assets, out;
    std::unique_ptr<cafe::GameApp> app;
    std::unique_ptr<cafe::Driver> driver;
};

}  // namespace

TEST_F(Shadows, FallBesideTheirCasterOnlyWhereTheQualityDrawsThem) {
    // North of the tower (in its shadow), south of it and east of it (in the sun); all
    // beyond the soft blob drawn under it where there is no shadow map.
    const engine::Vec3 north{0, 0, 3.5f}, south{0, 0, -3.5f}, east{3.5f, 0, 0};
    std::vector<int> mapped = brightness(3, {north, south, east});
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_LT(mapped[0], mapped[1] - 60) << "the shadow darkens the floor";
    EXPECT_NEAR(mapped[1], mapped[2], 6) << "the open floor is evenly lit";

    std::vector<int> plain = brightness(1, {north, south, east});
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_NEAR(plain[0], plain[1], 6) << "no shadow map: no long shadow";
    EXPECT_NEAR(plain[1], mapped[1], 6) << "the sun lights the open floor alike";
}
