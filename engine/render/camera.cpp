/*
 * Turns a camera's transform and lens settings into matrices, pixel-to-ray and world-to-pixel
 * conversions. Both conversions rest on pixelSize(), so they follow the target texture when there
 * is one and the screen otherwise. Switching a camera on or off adds it to or takes it from the
 * render system's list, which main() searches.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Camera* Camera::main(const World& world) {
    // The render system's list needs no enabled test, as onEnable and onDisable keep it; the full
    // search serves worlds without a render system.
    if (auto* rs = world.get<RenderSystem>()) {
        for (Camera* c : rs->cameras())
            if (c->gameObject().compareTag("MainCamera")) return c;
        return nullptr;
    }
    for (Camera* c : world.findComponents<Camera>())
        if (c->enabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

Vec2 Camera::pixelSize() const {
    if (targetTexture)
        return {static_cast<float>(targetTexture->width()),
                static_cast<float>(targetTexture->height())};
    if (auto* rs = world().get<RenderSystem>()) return rs->screenSize();
    return {1280, 720};
}

float Camera::aspect() const {
    Vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    return Mat4::view(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic)
        return Mat4::orthographic(orthographicSize, aspect(), nearClipPlane, farClipPlane);
    return Mat4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    Vec2 size = pixelSize();
    // Pixels to -1..1 with y turned upwards: the top-left corner (0, 0) becomes (-1, 1).
    float nx = size.x > 0 ? 2 * pixel.x / size.x - 1 : 0;
    float ny = size.y > 0 ? 1 - 2 * pixel.y / size.y : 0;
    const Transform& t = transform();
    Vec3 pos = t.position();
    Vec3 right = t.right(), up = t.up(), fwd = t.forward();
    Ray ray;
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        ray.origin = pos + right * (nx * w) + up * (ny * h) + fwd * nearClipPlane;
        ray.direction = fwd;
        return ray;
    }
    float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    Vec3 dir = normalize(fwd + right * (nx * tanHalf * aspect()) + up * (ny * tanHalf));
    // Stretched so the origin lies on the near plane, not at a fixed distance: at 60 degrees off
    // the axis the cosine is 0.5, so a near plane at 0.3 is met after 0.6.
    ray.origin = pos + dir * (nearClipPlane / std::max(1e-6f, dot(dir, fwd)));
    ray.direction = dir;
    return ray;
}

Vec2 Camera::worldToScreenPoint(Vec3 world, float* depthOut) const {
    Vec3 local = transform().rotation().inverse() * (world - transform().position());
    if (depthOut) *depthOut = local.z;
    Vec2 size = pixelSize();
    float nx, ny;
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
        // Keeps a point level with the camera from dividing by zero. Points behind keep a negative
        // z and come out mirrored, so check depthOut before using the result.
        float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
        nx = local.x / (z * tanHalf * aspect());
        ny = local.y / (z * tanHalf);
    }
    return {(nx + 1) * 0.5f * size.x, (1 - ny) * 0.5f * size.y};
}

void Camera::onEnable() {
    if (auto* rs = world().get<RenderSystem>()) rs->add(*this);
}

void Camera::onDisable() {
    if (auto* rs = world().get<RenderSystem>()) rs->remove(*this);
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("targetTexture", &Camera::targetTexture);
}

}  // namespace engine
