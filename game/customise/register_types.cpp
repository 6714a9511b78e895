/*
 * Registers the café decoration's two component types, the surface palette and the touch picker,
 * with the engine's registry.
 */
#include "game/customise/register_types.h"

#include "game/customise/get_textures.h"
#include "game/customise/touch_to_get_texture.h"

namespace game {

void registerCustomiseTypes(engine::Registry& registry) {
    engine::registerType<GetTextures>(registry, "GetTextures");
    engine::registerType<TouchToGetTexture>(registry, "TouchToGetTexture");
}

}  // namespace game
