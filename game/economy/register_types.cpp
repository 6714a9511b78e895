/*
 * Registers the shop card component with the engine's registry by name.
 */
#include "game/economy/register_types.h"

#include "game/economy/shop_card.h"

namespace game {

void registerEconomyTypes(engine::Registry& registry) {
    engine::registerType<ShopCard>(registry, "ShopCard");
}

}  // namespace game
