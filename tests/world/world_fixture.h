#pragma once
// A world that plays the small town of fixtures/: the start-up objects, then "GamePlay" at a
// chosen level with the opening skipped, so the player walks from the first frame. Frames
// are 1/60 s of real time, as in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"

namespace world_test {

class WorldTest : public ::testing::Test {
  public:
    WorldTest();
    ~WorldTest() override;

    // Loads "GamePlay" at `level` and hands the player the controls.
    void play(int level = 0);
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    game::GamePlayHandler& director() { return *game::GamePlayHandler::instance; }
    game::UIManager& ui() { return *game::UIManager::instance; }
    engine::GameObject& named(const std::string& path);  // by scene path; throws if absent
    engine::GameObject& player() { return named("Player"); }
    engine::Vec3 where(const std::string& path) { return named(path).transform().position(); }

    // Puts the player at `pos` as walking there would; volumes notice at the next physics
    // step, which the two frames after it include.
    void walkTo(engine::Vec3 pos);
    void walkInto(const std::string& path) { walkTo(where(path)); }

    bool fadeShown() { return named("Canvas/FadeInImage").activeSelf(); }
    bool minimapDrawn() { return ui().MiniMap->enabled(); }
    bool controlsOn();  // the walking capsule, the first-person controller and the HUD

    // Audio reports since the test began, as "source op clip".
    std::vector<std::string> audio() const;
    int count(const std::string& report) const;
    bool logged(const std::string& line) const { return world->log().contains(line); }

    engine::Registry registry;
    std::unique_ptr<engine::World> world;
};

}  // namespace world_test
