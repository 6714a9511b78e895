#include "engine/setup.h"

namespace engine {

// Registers the input components (filled in as the subsystem grows).
void registerInputTypes(Registry& /*registry*/) {}

}  // namespace engine
