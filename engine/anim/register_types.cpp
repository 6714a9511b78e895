#include "engine/setup.h"

namespace engine {

// Registers the anim components (filled in as the subsystem grows).
void registerAnimTypes(Registry& /*registry*/) {}

}  // namespace engine
