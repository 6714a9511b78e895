#include "engine/setup.h"

namespace engine {

// Registers the render components (filled in as the subsystem grows).
void registerRenderTypes(Registry& /*registry*/) {}

}  // namespace engine
