// Rendering components without a window: textures and their placeholder, camera rays and
// screen points, which camera draws, camera paths, the intro stand-in, the minimap, and the
// primitive meshes.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/core/application.h"
#include "engine/render/camera.h"
#include "engine/render/camera_path.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/render/render_system.h"
#include "engine/render/video_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "tests/platform/fixture.h"

using namespace platform_tests;

namespace {

// Builds a solid-colour, fully opaque PNG in memory, so tests can write texture files without
// keeping image assets. The string holds binary data and may contain zero bytes, so its size
// matters, not a terminator.
std::string png(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, g, b, 255});
    std::string out;
    // The encoder hands its output to the callback, which gets `&out` back as `ctx`. Appending
    // keeps the result whole even if the data comes in several pieces. The last argument is the
    // row stride in bytes, four per pixel.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data),
                                                   static_cast<size_t>(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// Compares per component, so a failure names the axis that is off. The default tolerance absorbs
// float rounding in rotations and projections; callers pass a wider one where some movement is
// expected.
void expectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Textures, LoadByPathOrShowMagentaWithOneLine) {
    EngineWorld w;
    w.dir.write("textures/wood.png", png(3, 2, 200, 100, 50));
    // Forty bytes keep the 8-byte signature and the 25-byte header chunk and end inside the next
    // chunk's header. The file exists and states its size but has no pixels, a different failure
    // from the missing file below.
    w.dir.write("textures/broken.png", png(3, 2, 1, 2, 3).substr(0, 40));
    auto wood = w.world().assets().load<engine::Texture>("textures/wood.png");
    ASSERT_TRUE(wood);
    EXPECT_EQ(wood->width(), 3);
    EXPECT_EQ(wood->height(), 2);
    EXPECT_NEAR(wood->pixel(2, 1).r, 200 / 255.0f, 1e-6f);
    EXPECT_FALSE(wood->isPlaceholder());
    // A sprite by path shares the texture.
    auto sprite = w.world().assets().load<engine::Sprite>("textures/wood.png");
    // Compares addresses: an equal copy of the texture would fail here.
    EXPECT_EQ(sprite->texture.get(), wood.get());
    EXPECT_EQ(sprite->area(), (engine::Rect{0, 0, 3, 2}));

    for (const char* bad : {"textures/none.png", "textures/broken.png"}) {
        SCOPED_TRACE(bad);
        // The log may already hold lines, so its size is taken before the load and only what this
        // load adds is counted.
        size_t before = w.world().log().size();
        auto t = w.world().assets().load<engine::Texture>(bad);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isPlaceholder());
        EXPECT_EQ(t->pixel(0, 0), (engine::Color{1, 0, 1, 1}));
        auto lines = w.world().log().linesSince(before);
        ASSERT_EQ(lines.size(), 1u);
        // `rfind` with position 0 is a starts-with test. The line must name the full path, while
        // whatever follows it is left open.
        EXPECT_EQ(lines[0].text.rfind("Texture not loaded: " + w.dir.path() + "/" + bad, 0), 0u)
            << lines[0].text;
    }
    // A renderer's texture changes at run time.
    ASSERT_TRUE(w.scene(R"({"name": "Wall", "components": [{"type": "MeshRenderer",
        "mesh": "cube", "material": {"color": "#ff0000", "mainTexture": "textures/none.png"}}]})"));
    auto* r = w.get<engine::MeshRenderer>("Wall");
    EXPECT_TRUE(r->material().texture()->isPlaceholder());
    r->material().setMainTexture(wood);
    // The assignment replaces only the texture; the next check shows that the red authored in the
    // scene survives it.
    EXPECT_EQ(r->material().texture(), wood.get());
    EXPECT_EQ(r->material().color, (engine::Color{1, 0, 0, 1}));
}

TEST(Cameras, RaysAndScreenPointsAgree) {
    EngineWorld w;
    // The camera is off the origin and both pitched and yawed, so a dropped translation or
    // rotation would show in the checks below.
    ASSERT_TRUE(w.scene(R"({"name": "Cam", "tag": "MainCamera", "position": [1, 2, -10],
        "rotation": [10, 20, 0], "components": [{"type": "Camera", "fieldOfView": 50}]})"));
    engine::Camera* cam = engine::Camera::main(w.world());
    ASSERT_TRUE(cam);
    // Straight through the middle of the screen is the camera's forward axis.
    engine::Ray mid = cam->screenPointToRay({640, 360});
    expectNear(mid.direction, cam->transform().forward());
    // A world point maps to a pixel whose ray passes through it.
    for (engine::Vec3 p : {engine::Vec3{0, 0, 0}, engine::Vec3{3, 1, 2}, engine::Vec3{-2, 4, 5}}) {
        float depth = 0;
        engine::Vec2 px = cam->worldToScreenPoint(p, &depth);
        // A positive depth puts the point in front of the camera, where a ray cast forward through
        // its pixel can reach it.
        EXPECT_GT(depth, 0);
        engine::Ray r = cam->screenPointToRay(px);
        engine::Vec3 toP = p - r.origin;
        // The offset is normalized first because its length is the distance to the point, while
        // the ray's direction has unit length.
        expectNear(engine::normalize(toP), r.direction);
    }
    // Up on the screen is up in the world: a higher point has a smaller pixel y.
    EXPECT_LT(cam->worldToScreenPoint({1, 5, 10}).y, cam->worldToScreenPoint({1, 0, 10}).y);
    EXPECT_LT(cam->worldToScreenPoint({-5, 2, 10}).x, cam->worldToScreenPoint({5, 2, 10}).x);
}

TEST(Cameras, TheHighestSwitchedOnCameraDrawsAndCutSceneCamerasTakeOver) {
    EngineWorld w;
    ASSERT_TRUE(
        w.scene(R"({"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "StartCutCam", "active": false, "components": [{"type": "Camera", "depth": 5},
            {"type": "CameraPath", "keys": [{"time": 0, "position": [0, 10, 0]},
                                            {"time": 2, "position": [0, 0, 0]}]}]},
        {"name": "Map", "components": [{"type": "Camera", "depth": 50,
            "targetTexture": null}]})"));
    auto* rs = w.world().get<engine::RenderSystem>();
    // Has to come before the first `screenCamera()` check: with depth 50 this camera would outrank
    // the others if it drew to the screen.
    w.get<engine::Camera>("Map")->targetTexture = rs->renderTarget("map", 64, 64);
    EXPECT_EQ(rs->screenCamera(), w.get<engine::Camera>("Main"));  // textures don't count
    w.at("StartCutCam")->setActive(true);
    EXPECT_EQ(rs->screenCamera(), w.get<engine::Camera>("StartCutCam"));
    // The tagged camera and the drawing camera are separate answers: the cut-scene camera takes
    // the screen while `Camera::main` stays with the tagged one.
    EXPECT_EQ(engine::Camera::main(w.world()), w.get<engine::Camera>("Main"));  // still aims
    w.at("StartCutCam")->setActive(false);
    EXPECT_EQ(rs->screenCamera(), w.get<engine::Camera>("Main"));
    // On a tie, the one switched on last.
    w.get<engine::Camera>("StartCutCam")->depth = 0;
    // The depth was changed while the object was off, so this activation is what makes it the
    // latest of the tied cameras.
    w.at("StartCutCam")->setActive(true);
    EXPECT_EQ(rs->screenCamera(), w.get<engine::Camera>("StartCutCam"));
}

TEST(CameraPaths, PlayFromTheStartEachTimeTheyAreSwitchedOn) {
    EngineWorld w;
    ASSERT_TRUE(w.scene(R"({"name": "Cut", "active": false, "components": [{"type": "CameraPath",
        "keys": [{"time": 0, "position": [0, 10, 0], "rotation": [90, 0, 0]},
                 {"time": 1, "position": [10, 10, 0], "rotation": [45, 0, 0]},
                 {"time": 2, "position": [10, 0, 0], "rotation": [0, 0, 0]}]}]})"));
    engine::GameObject* cut = w.at("Cut");
    cut->setActive(true);
    // Checked before any time passes: switching on must place the object at the first key at once.
    expectNear(cut->transform().position(), {0, 10, 0});
    w.tw.seconds(1);
    expectNear(cut->transform().position(), {10, 10, 0});
    EXPECT_NEAR(cut->transform().eulerAngles().x, 45, 0.1f);
    w.tw.seconds(3);  // holds the last key
    expectNear(cut->transform().position(), {10, 0, 0});
    EXPECT_TRUE(cut->getComponent<engine::CameraPath>()->finished());
    // Game time: a paused game holds the camera.
    cut->setActive(false);
    // The path had finished at its last key, so being back at the first key below proves a restart
    // rather than a resume.
    cut->setActive(true);
    // One real second is now 0.0001 game seconds. At the first segment's average of 10 units per
    // second that is about 0.001 units, well inside the 0.01 tolerance.
    w.world().time().setTimeScale(0.0001f);
    w.tw.seconds(1);
    expectNear(cut->transform().position(), {0, 10, 0}, 0.01f);
}

TEST(VideoPlayer, PlaysForItsLengthInRealTimeUntilSwitchedOff) {
    EngineWorld w;
    ASSERT_TRUE(w.scene(R"({"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera"}, {"type": "VideoPlayer", "length": 2}]})"));
    auto* v = w.get<engine::VideoPlayer>("Main Camera");
    w.world().time().setTimeScale(0.0001f);  // a paused game does not hold the video
    w.tw.seconds(1.5);
    EXPECT_TRUE(v->isPlaying());
    // 2.5 real seconds have now passed against a length of 2, but only 0.00025 game seconds, so
    // scaled time could not have ended it.
    w.tw.seconds(1);
    EXPECT_FALSE(v->isPlaying());
    v->play();
    EXPECT_TRUE(v->isPlaying());
    v->setEnabled(false);
    EXPECT_FALSE(v->isPlaying());
}

TEST(Minimap, FollowsItsTargetAndStopsDrawingWhenItsCanvasIsOff) {
    EngineWorld w;
    ASSERT_TRUE(w.scene(R"({"name": "Player", "position": [5, 1, 7], "rotation": [0, 90, 0]},
        {"name": "Car", "position": [-20, 0, 3]},
        {"name": "MapCam", "components": [{"type": "Camera"},
            {"type": "Minimap", "target": "Player", "image": "MiniMap/Map", "height": 30}]},
        {"name": "MiniMap", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [{"name": "Map", "components": [{"type": "RectTransform"},
             {"type": "RawImage"}]}]})"));
    w.frames(1);
    auto* cam = w.get<engine::Camera>("MapCam");
    // The scene does not ask for an orthographic camera or a target texture; both are in place
    // after one frame with the minimap component.
    EXPECT_TRUE(cam->orthographic);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(w.get<engine::RawImage>("MiniMap/Map")->texture.get(), cam->targetTexture.get());
    // The height is added to the target's own: 1 + 30 = 31. The car at height 0 gives 30 below.
    expectNear(w.at("MapCam")->transform().position(), {5, 31, 7});
    expectNear(w.at("MapCam")->transform().forward(), {0, -1, 0});
    // A yaw of 90 turns the forward axis from (0, 0, 1) to (1, 0, 0).
    expectNear(w.at("MapCam")->transform().up(), {1, 0, 0});  // the player's forward is up
    w.get<engine::Minimap>("MapCam")->setTarget(w.at("Car"));
    w.frames(1);
    expectNear(w.at("MapCam")->transform().position(), {-20, 30, 3});
    w.get<engine::Canvas>("MiniMap")->setEnabled(false);
    w.frames(1);
    EXPECT_FALSE(cam->enabled());
    // The minimap must go on watching its canvas while its camera is off, or the camera would
    // never come back.
    w.get<engine::Canvas>("MiniMap")->setEnabled(true);
    w.frames(1);
    EXPECT_TRUE(cam->enabled());
}

TEST(Quality, LevelsChangeResolutionFogAndAntiAliasing) {
    EngineWorld w;
    auto* rs = w.world().get<engine::RenderSystem>();
    auto* app = w.world().get<engine::Application>();
    // Indexed directly by level, 1 to 3, so slot 0 stays unset and is not read.
    float fog[4];
    for (int level = 1; level <= 3; ++level) {
        app->setQualityLevel(level);
        // Read right after the level is set, with no frame between, so the change has to apply
        // immediately.
        fog[level] = rs->environment().fogEnd;
        EXPECT_EQ(rs->quality().resolutionScale, engine::qualitySettings(level).resolutionScale);
    }
    EXPECT_LT(fog[1], fog[2]);
    EXPECT_LT(fog[2], fog[3]);
    EXPECT_LT(engine::qualitySettings(1).resolutionScale, 1);
    EXPECT_EQ(engine::qualitySettings(1).msaaSamples, 0);
    EXPECT_GT(engine::qualitySettings(3).msaaSamples, 0);
}

TEST(Meshes, PrimitivesAreClosedOrFlatAndFaceOutward) {
    // Outward faces wind counter-clockwise on screen, seen from outside: their winding
    // normal points inward in this left-handed world, so the signed volume is negative.
    for (int i = 0; i < engine::kPrimitiveMeshCount * engine::kMeshDetails; ++i) {
        // One counter covers every pairing: the remainder picks the shape and the quotient the
        // detail, so all shapes run at detail 0 before any at detail 1.
        auto kind = static_cast<engine::PrimitiveMesh>(i % engine::kPrimitiveMeshCount);
        int detail = i / engine::kPrimitiveMeshCount;
        SCOPED_TRACE(std::string(engine::enumName(kind)) + " detail " + std::to_string(detail));
        const engine::MeshData& m = engine::primitiveMesh(kind, detail);
        // Stops the test on an incomplete triangle, which would make the loop below read past the
        // end of the indices.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        float volume = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            engine::Vec3 a = m.vertices[m.indices[t]].position;
            engine::Vec3 b = m.vertices[m.indices[t + 1]].position;
            engine::Vec3 c = m.vertices[m.indices[t + 2]].position;
            engine::Vec3 n = engine::cross(b - a, c - a);
            engine::Vec3 outward = m.vertices[m.indices[t]].normal;
            // The winding normal must not point the same way as the stored vertex normal. A
            // zero-area triangle gives a zero vector and passes.
            EXPECT_LE(engine::dot(n, outward), 1e-6f);
            // Adds the signed volume of the tetrahedron between the origin and this triangle. Over
            // a closed surface the parts outside the shape cancel, leaving the enclosed volume: -1
            // for the cube.
            volume += engine::dot(a, engine::cross(b, c)) / 6;
        }
        // Flat shapes enclose nothing, so they get the winding check but no volume check.
        if (kind == engine::PrimitiveMesh::Plane || kind == engine::PrimitiveMesh::Quad) continue;
        // The round shapes have radius 0.5. The sphere gives pi/6, about 0.524; the cylinder, 2
        // high, gives pi/2, about 1.571. The last case is a cylinder of length 1 plus one sphere,
        // pi/4 + pi/6, about 1.309.
        float expected = kind == engine::PrimitiveMesh::Cube     ? 1
                         : kind == engine::PrimitiveMesh::Sphere ? engine::kPi / 6
                         : kind == engine::PrimitiveMesh::Cylinder
                             ? engine::kPi * 0.5f
                             : engine::kPi * (0.25f + 1 / 6.0f);
        // Coarser meshes are polygons further inside the curve.
        EXPECT_NEAR(-volume, expected, expected * (detail == 0 ? 0.1f : 0.35f));
    }
}
