#pragma once
// How the gameplay scene's components reach the run's registered instances (the game manager,
// the cloud profile manager, the sound manager and the clip registry) and the world's objects.
// Each helper checks that what it needs is there, so a scene missing one of them plays on
// with a log line instead of crashing.
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/audio/audio_clips_source.h"
#include "game/state/game_data.h"

namespace engine {
class World;
}

namespace game::links {

// The level being played (the game manager's index); 0 when there is no game manager.
int currentLevel();

// The player's record: `own` when it is wired, else the game manager's. Null when neither.
GameData* record(const engine::AssetRef<GameData>& own);

// Saves the record through the cloud profile manager (local copy and back-end).
void sendRecord(engine::World& world);

// The named clips of the scene's clip registry, played through the sound manager.
using ClipField = AudioClipsSource::Clip AudioClipsSource::*;
void playEffect(engine::World& world, ClipField clip);
void playMusic(engine::World& world, ClipField clip);
void stopMusic(engine::World& world, ClipField clip);

// Switches an authored object on or off; an empty reference does nothing.
void setActive(const engine::Ref<engine::GameObject>& object, bool on);

// The first active world object of that name. User-interface objects are passed over: a shop
// button carries the name of the item it sells, and the item in the world is meant.
engine::GameObject* findWorldObject(engine::World& world, std::string_view name);

}  // namespace game::links
