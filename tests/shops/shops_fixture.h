#pragma once
// A world that plays the shops' small gameplay scene (fixtures/, made by make_scene.py):
// the start-up objects, then "GamePlay" at a chosen level with a chosen record. Frames are
// 1/60 s of real time, as in the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/button.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/ui_manager.h"
#include "game/state/game_data.h"
#include "game/state/game_manager.h"

namespace shops_test {

class ShopsTest : public ::testing::Test {
  public:
    ShopsTest();
    ~ShopsTest() override;

    // Loads "GamePlay" at `level` after `setup` has changed the record, runs the level
    // start and hands the controls over at once.
    void play(int level, const std::function<void(game::GameData&)>& setup = {});
    // Loads the scene again, as a restart of the level does.
    void restart();

    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // Lets every cash change land (the swell takes 0.6 s).
    void settle() { seconds(1); }

    game::GameData& record() { return *game::GameManager::instance->Gdata; }
    game::GamePlayHandler& director() { return *game::GamePlayHandler::instance; }
    game::UIManager& ui() { return *game::UIManager::instance; }
    engine::GameObject& named(const std::string& path);  // by scene path; throws if absent
    bool on(const std::string& path) { return named(path).activeInHierarchy(); }
    engine::Button& button(const std::string& path);
    bool interactable(const std::string& path) { return button(path).interactable; }
    // Presses a button as a tap would (nothing happens when it isn't interactable).
    void press(const std::string& path);

    // Whether both children of a bought thing have their collider and renderer on.
    bool shown(const std::string& item);
    // Whether the store refused (the not-enough-cash panel) since the test began.
    bool refused() { return on("Canvas/NotEnoughCash"); }
    int effectCount(const std::string& clip) const;
    // Whether a log line holds `text`.
    bool logged(const std::string& text) const;
    // The record last saved to the named preference "GameData", parsed (null before a save).
    engine::Value saved() const;
    // The texture path a surface shows ("" for none).
    std::string shows(const std::string& surface);

    // A quick tap on the screen where the world object at `path` is seen by the main camera.
    void touchObject(const std::string& path);
    void touchPoint(engine::Vec2 pixel);

    engine::Registry registry;
    std::unique_ptr<engine::World> world;
};

}  // namespace shops_test
