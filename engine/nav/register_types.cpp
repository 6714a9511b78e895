#include "engine/setup.h"

namespace engine {

// Registers the nav components (filled in as the subsystem grows).
void registerNavTypes(Registry& /*registry*/) {}

}  // namespace engine
