/*
 * Registers the render components under the names that scene files put in their "type" field;
 * changing one of these strings would leave scenes that use the old name without a matching type.
 */
#include "engine/render/camera.h"
#include "engine/render/camera_path.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/minimap.h"
#include "engine/render/video_player.h"
#include "engine/setup.h"

namespace engine {

void registerRenderTypes(Registry& registry) {
    registerType<Camera>(registry, "Camera");
    registerType<MeshRenderer>(registry, "MeshRenderer");
    registerType<Light>(registry, "Light");
    registerType<RenderSettings>(registry, "RenderSettings");
    registerType<CameraPath>(registry, "CameraPath");
    registerType<VideoPlayer>(registry, "VideoPlayer");
    registerType<Minimap>(registry, "Minimap");
}

}  // namespace engine
