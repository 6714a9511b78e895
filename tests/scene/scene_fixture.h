#pragma once
// The shipped "GamePlay" scene, built from the assets folder with every engine and game type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/setup.h"
#include "game/game_setup.h"

namespace scene_test {

inline std::string assetsRoot() {
    return std::string(CAFE_SOURCE_DIR) + "/assets";
}

struct ShippedScene {
    engine::Registry registry;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::Scene> scene;

    ShippedScene() {
        engine::registerEngineTypes(registry);
        game::registerGameTypes(registry);
        engine::WorldConfig cfg;
        cfg.assetsRoot = assetsRoot();
        cfg.echoLog = false;
        world = std::make_unique<engine::World>(registry, cfg);
        engine::installEngine(*world);
        game::installGame(*world);
    }
    // Builds the scene without starting it: its objects as the file authors them.
    void build() {
        engine::LoadError error;
        scene = world->buildScene("GamePlay", error);
        ASSERT_TRUE(scene) << error.describe();
    }
    engine::GameObject& at(const std::string& path) const {
        engine::GameObject* o = scene->findByPath(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }
};

}  // namespace scene_test
