#pragma once
// A world that plays the small gameplay scene of fixtures/: the start-up objects (game
// manager, cloud profile manager), then "GamePlay" at a chosen level with a chosen record.
// Frames are 1/60 s of real time, as in the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"

namespace gameplay_test {

class GameplayTest : public ::testing::Test {
  public:
    // With `navigation`, the world builds a navigation mesh for the scene (slower). `boot` is
    // the start-up scene.
    explicit GameplayTest(bool navigation = false, const char* boot = "Boot");
    ~GameplayTest() override;

    // Loads "GamePlay" at `level`, after `setup` has changed the record, and runs the first
    // frame (the level start).
    void play(int level, const std::function<void(game::GameData&)>& setup = {});
    // Presses the objective panel's skip: the player gets the controls at once.
    void skipOpening();
    void play_and_skip(int level, const std::function<void(game::GameData&)>& setup = {}) {
        play(level, setup);
        skipOpening();
    }

    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    game::GameData& record() { return *game::GameManager::instance->Gdata; }
    game::GamePlayHandler& director() { return *game::GamePlayHandler::instance; }
    game::UIManager& ui() { return *game::UIManager::instance; }
    engine::GameObject& named(const std::string& path);  // by scene path; fails the test if absent
    bool on(const std::string& path) { return named(path).activeInHierarchy(); }
    float timeScale() const { return world->time().timeScale(); }

    // Audio reports since the test began, as "source op clip".
    std::vector<std::string> audio() const;
    int effectCount(const std::string& clip) const;
    bool logged(const std::string& line) const { return world->log().contains(line); }
    size_t logCount(const std::string& line) const { return world->log().count(line); }
    // The record as last saved to the named preference "GameData" (empty before a save).
    std::string savedRecord() const;

    // A solid thing at `pos`, for the look ray and the volumes.
    engine::GameObject* thing(const std::string& name, engine::Vec3 pos,
                              engine::Vec3 size = {1, 1, 1}, bool trigger = false);
    // Aims the main camera from `eye` at `target`.
    void look(engine::Vec3 eye, engine::Vec3 target);

    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    engine::PhysicsWorld* physics = nullptr;
};

}  // namespace gameplay_test
