/*
 * Steers a camera that looks straight down on a moving object. awake() hands one render target to
 * both the camera and the image, which is how the picture gets from one to the other. Each
 * lateUpdate() then matches the camera's switch to the image's visibility and, while shown, moves
 * it over the target.
 */
#include "engine/render/minimap.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_controls.h"

namespace engine {

Camera* Minimap::camera() const {
    return gameObject().getComponent<Camera>();
}

bool Minimap::isShown() const {
    RawImage* img = image.get();
    return isActiveAndEnabled() && img && img->enabled() && isShownOnCanvas(img->gameObject());
}

void Minimap::awake() {
    Camera* cam = camera();
    if (!cam) {
        world().log().warning("Minimap on '" + gameObject().path() +
                              "' has no Camera on its object: nothing to draw the map with");
        return;
    }
    cam->orthographic = true;
    if (auto* rs = world().get<RenderSystem>()) {
        // Held to 32..2048: a resolution of 0 gives 32, 5000 gives 2048. The object's path is in
        // the key, so minimaps on different paths get textures of their own.
        int size = resolution < 32 ? 32 : (resolution > 2048 ? 2048 : resolution);
        cam->targetTexture = rs->renderTarget("minimap:" + gameObject().path(), size, size);
        if (RawImage* img = image.get()) img->texture = cam->targetTexture;
    }
}

void Minimap::lateUpdate(float) {
    Camera* cam = camera();
    if (!cam) return;
    // A hidden map draws nothing (its camera stays off until the map shows again).
    bool shown = isShown();
    if (cam->enabled() != shown) cam->setEnabled(shown);
    GameObject* t = target.get();
    if (!t || !shown) return;
    Vec3 p = t->transform().position();
    float yaw = rotateWithTarget ? t->transform().eulerAngles().y : 0;
    // A pitch of 90 points the camera down. With the target at y = 2 and height 60 it sits at y =
    // 62.
    transform().setPositionAndRotation({p.x, p.y + height, p.z}, Quat::euler(90, yaw, 0));
}

void Minimap::describe(TypeBuilder<Minimap>& t) {
    t.field("target", &Minimap::target)
        .field("image", &Minimap::image)
        .field("height", &Minimap::height)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("resolution", &Minimap::resolution)
        .op("SetTarget", &Minimap::setTarget);
}

}  // namespace engine
