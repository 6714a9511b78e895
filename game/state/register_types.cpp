/*
 * Registers the state components and gives the asset store a loader that turns a file's text into
 * a GameData through readStoredForm.
 */
#include "game/state/register_types.h"

#include "engine/core/world.h"
#include "game/state/boot_loader.h"
#include "game/state/game_manager.h"
#include "game/state/stored_form.h"

namespace game {

void registerStateTypes(engine::Registry& registry) {
    engine::registerType<GameManager>(registry, "GameManager");
    engine::registerType<BootLoader>(registry, "BootLoader");
}

void installRecordLoader(engine::World& world) {
    world.assets().setLoader<GameData>(
        [](const std::string& fullPath, std::string& error) -> std::unique_ptr<GameData> {
            auto text = engine::readFile(fullPath);
            if (!text) {
                // A null result signals failure; the reason goes out through `error`, with the
                // path so the message names the file.
                error = "can't read " + fullPath;
                return nullptr;
            }
            std::string why;
            auto copy = readStoredForm(*text, &why);
            if (!copy) {
                error = fullPath + ": " + why;
                return nullptr;
            }
            // `copy` is local, so its record can be moved out, which spares copying the lists.
            return std::make_unique<GameData>(std::move(copy->data));
        });
}

}  // namespace game
