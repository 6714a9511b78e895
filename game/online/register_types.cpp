#include "game/online/register_types.h"

#include "game/online/cloud_profile_manager.h"

namespace game {

void registerOnlineTypes(engine::Registry& registry) {
    engine::registerType<CloudProfileManager>(registry, "CloudProfileManager");
}

}  // namespace game
