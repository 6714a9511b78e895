/*
 * Makes the sound manager and the clip registry known to the engine's type registry by name.
 */
#include "game/audio/register_types.h"

#include "game/audio/audio_clips_source.h"
#include "game/audio/sound_manager.h"

namespace game {

void registerAudioTypes(engine::Registry& registry) {
    engine::registerType<SoundManager>(registry, "SoundManager");
    engine::registerType<AudioClipsSource>(registry, "AudioClipsSource");
}

}  // namespace game
