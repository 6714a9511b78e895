/*
 * Supplies what three of the zones do as the screen clears: two play a greeting, and the office
 * swaps the music for a sound found through the current level.
 */
#include "game/world/door_zones.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"

namespace game {

void GoToComputerShop::arrivalStep() {
    links::playEffect(world(), &AudioClipsSource::HelloSirMale);
}

void GoToPawnShop::arrivalStep() {
    links::playEffect(world(), &AudioClipsSource::HelloSirFeMale);
}

void GoToOffice::arrivalStep() {
    links::stopMusic(world(), &AudioClipsSource::GamePlayClip);
    const int level = links::currentLevel();
    engine::GameObject* first = nullptr;
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        if (level >= 0 && static_cast<size_t>(level) < director->GameLevel.size()) {
            const auto& objects = director->GameLevel[static_cast<size_t>(level)].ToActive;
            if (!objects.empty()) first = objects[0].get();
        }
    // Reached alike for a missing director, a level out of range, an empty list or an empty first
    // entry.
    if (!first) {
        world().log().warning("Level " + std::to_string(level) +
                              " has no first object: the office starts no sound");
        return;
    }
    auto* source = first->getComponent<engine::AudioSource>();
    if (!source) {
        world().log().warning("Level " + std::to_string(level) + ": first object '" +
                              first->name() + "' has no audio source: the office starts no sound");
        return;
    }
    source->setEnabled(true);
}

}  // namespace game
