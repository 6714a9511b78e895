/*
 * Checks the current level once, at start, so an empty `Levels` switches the object off in every
 * level.
 */
#include "game/world/only_in_levels.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/gameplay/scene_links.h"

namespace game {

void OnlyInLevels::start() {
    if (std::find(Levels.begin(), Levels.end(), links::currentLevel()) == Levels.end())
        gameObject().setActive(false);
}

void OnlyInLevels::describe(engine::TypeBuilder<OnlyInLevels>& t) {
    t.field("Levels", &OnlyInLevels::Levels);
}

}  // namespace game
