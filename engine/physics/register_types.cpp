#include "engine/setup.h"

namespace engine {

// Registers the physics components (filled in as the subsystem grows).
void registerPhysicsTypes(Registry& /*registry*/) {}

}  // namespace engine
