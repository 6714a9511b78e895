#include "engine/setup.h"

#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/nav/nav_world.h"
#include "engine/net/http_client.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

void registerEngineTypes(Registry& registry) {
    registerRenderTypes(registry);
    registerUiTypes(registry);
    registerAudioTypes(registry);
    registerInputTypes(registry);
    registerPhysicsTypes(registry);
    registerNavTypes(registry);
    registerAnimTypes(registry);
}

void installEngine(World& world) {
    // Input first: the event system reads the touches that its beginFrame has moved on.
    if (!world.get<Input>()) world.install<Input>();
    if (!world.get<Application>()) world.install<Application>(world);
    // No network unless the app brought a real client.
    if (!world.get<Http>()) world.install<Http>(std::make_unique<NullHttpClient>());
    installRender(world);
    installUi(world);
    installAudio(world);
}

void installPhysicsAndNavigation(World& world) {
    if (!world.get<PhysicsWorld>()) world.install<PhysicsWorld>(world);
    if (!world.get<NavWorld>()) world.install<NavWorld>(world);
}

}  // namespace engine
