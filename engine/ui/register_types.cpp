#include "engine/setup.h"

namespace engine {

// Registers the ui components (filled in as the subsystem grows).
void registerUiTypes(Registry& /*registry*/) {}

}  // namespace engine
