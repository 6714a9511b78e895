#pragma once
// How the menus leave for another scene.
#include <string>

namespace engine {
class World;
}

namespace game {

// Through the game manager, the one place that changes the scene; straight through the world
// when a run has none.
void changeScene(engine::World& world, const std::string& scene);

}  // namespace game
