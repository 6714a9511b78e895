#include "game/economy/register_types.h"

#include "game/economy/ui_manager.h"

namespace game {

void registerEconomyTypes(engine::Registry& registry) {
    engine::registerType<UIManager>(registry, "UIManager");
}

}  // namespace game
