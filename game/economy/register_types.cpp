#include "game/economy/register_types.h"

#include "game/economy/shop_card.h"
#include "game/economy/ui_manager.h"

namespace game {

void registerEconomyTypes(engine::Registry& registry) {
    engine::registerType<UIManager>(registry, "UIManager");
    engine::registerType<ShopCard>(registry, "ShopCard");
}

}  // namespace game
