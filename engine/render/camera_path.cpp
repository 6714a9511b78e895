/*
 * Plays keyed positions and rotations onto the object's transform. update() advances the clock,
 * wraps or clamps it, and hands it to sample(), which finds the two keys around that time and
 * blends them. Keys must be in ascending time order.
 */
#include "engine/render/camera_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the curve between.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

float smooth(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

void CameraPath::sample(float t) {
    if (keys.empty()) return;
    Vec3 pos = keys.front().position;
    Quat rot = Quat::euler(keys.front().rotation);
    if (keys.size() > 1 && t > keys.front().time) {
        size_t i = 1;
        while (i + 1 < keys.size() && keys[i].time <= t)
            ++i;
        const CameraKey& a = keys[i - 1];
        const CameraKey& b = keys[i];
        float span = b.time - a.time;
        // Two keys at the same time jump straight to the later one.
        float u = span > 1e-6f ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 1.0f;
        // End segments reuse their own key as the missing neighbour.
        Vec3 before = i >= 2 ? keys[i - 2].position : a.position;
        Vec3 after = i + 1 < keys.size() ? keys[i + 1].position : b.position;
        pos = catmullRom(before, a.position, b.position, after, u);
        rot = slerp(Quat::euler(a.rotation), Quat::euler(b.rotation), smooth(u));
    }
    if (local) {
        transform().setLocalPosition(pos);
        transform().setLocalRotation(rot);
    } else {
        transform().setPositionAndRotation(pos, rot);
    }
}

void CameraPath::onEnable() {
    time_ = 0;
    sample(0);
}

void CameraPath::update(float dt) {
    time_ += dt;
    float d = duration();
    // A 4 s loop at 4.1 wraps to 0.1. Without loop, time_ runs on past the end.
    if (loop && d > 0) time_ = std::fmod(time_, d);
    sample(std::min(time_, d));
}

void CameraPath::describe(TypeBuilder<CameraPath>& t) {
    t.field("keys", &CameraPath::keys)
        .field("loop", &CameraPath::loop)
        .field("local", &CameraPath::local);
}

}  // namespace engine
