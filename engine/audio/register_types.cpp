/*
 * Adds AudioSource to a type registry under that name.
 */
#include "engine/audio/audio_source.h"
#include "engine/setup.h"

namespace engine {

void registerAudioTypes(Registry& registry) {
    registerType<AudioSource>(registry, "AudioSource");
}

}  // namespace engine
