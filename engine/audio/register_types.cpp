#include "engine/setup.h"

namespace engine {

// Registers the audio components (filled in as the subsystem grows).
void registerAudioTypes(Registry& /*registry*/) {}

}  // namespace engine
