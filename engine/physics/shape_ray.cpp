/*
 * Finds where a ray first enters a box, sphere or capsule. Boxes are cut slab by slab in their own
 * frame; spheres and capsules share one path, trying the side first and then the end spheres. Both
 * rely on a unit direction, so that ray parameters are distances, and report nothing for a start
 * inside, a shape behind the origin or a hit past maxDistance.
 */
#include "engine/physics/shape_ray.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

std::optional<ShapeRayHit> rayBox(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance) {
    // In the box's own frame, the slabs of its three pairs of faces.
    Quat toBox = s.rotation.inverse();
    Vec3 o = toBox * (origin - s.center), d = toBox * dir;
    Vec3 h = s.halfExtents;
    // The ray is inside the box from the last slab entry to the first slab exit. From x = -3 along
    // +x at a box of half extent 1, the x slab gives 2 and 4: enter is 2 and the normal points to
    // -x.
    float enter = -1e30f, leave = 1e30f;
    int axis = -1;
    float sign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(o[i]) > h[i]) inside = false;
        // A ray parallel to a slab can't cross it, and dividing would give infinity or NaN.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        float faceSign = -1;
        if (a > b) {
            std::swap(a, b);
            faceSign = 1;
        }
        if (a > enter) {
            enter = a;
            axis = i;
            sign = faceSign;
        }
        leave = std::min(leave, b);
        if (enter > leave) return std::nullopt;
    }
    // axis stays -1 when no slab was crossed, as with a zero direction.
    if (inside || axis < 0 || enter < 0 || enter > maxDistance) return std::nullopt;
    Vec3 n;
    n[axis] = sign;
    return ShapeRayHit{enter, s.rotation * n};
}

// The nearer entry of a ray into a sphere, if it enters from outside within reach.
std::optional<float> raySphere(Vec3 center, float r, Vec3 origin, Vec3 dir) {
    Vec3 oc = origin - center;
    float b = dot(oc, dir), c = dot(oc, oc) - r * r;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    if (t < 0) return std::nullopt;
    return t;
}

float segmentParameter(Vec3 p, Vec3 a, Vec3 ba, float baba) {
    if (baba <= 1e-12f) return 0;
    return std::clamp(dot(p - a, ba) / baba, 0.0f, 1.0f);
}

std::optional<ShapeRayHit> rayRounded(const WorldShape& s, Vec3 origin, Vec3 dir,
                                      float maxDistance) {
    // A sphere or capsule: its core segment a..b swollen by the radius.
    Vec3 a = s.center, b = s.center;
    if (s.kind == ShapeKind::Capsule && s.halfHeight > 0) {
        Vec3 half;
        half[s.axis] = s.halfHeight;
        Vec3 off = s.rotation * half;
        a = s.center - off;
        b = s.center + off;
    }
    float r = s.radius;
    Vec3 ba = b - a;
    float baba = dot(ba, ba);
    auto coreAt = [&](Vec3 p) { return a + ba * segmentParameter(p, a, ba, baba); };
    Vec3 fromCore = origin - coreAt(origin);
    // Measured from the core, this covers side and ends at once; the surface counts as inside.
    if (dot(fromCore, fromCore) <= r * r) return std::nullopt;  // starts inside

    std::optional<float> best;
    if (baba > 1e-12f) {
        // The side: an infinite cylinder about the core, kept where it lies along the core.
        Vec3 oa = origin - a;
        float bard = dot(ba, dir), baoa = dot(ba, oa);
        // Near zero when the ray runs along the core, where just the ends can be met first. For a
        // core from y = -1 to 1, radius 0.5 and a ray from x = -3 along +x: qa 4, qb -12, qc 35,
        // disc 4, so t is 2.5.
        float qa = baba - bard * bard;
        float qb = baba * dot(dir, oa) - baoa * bard;
        float qc = baba * dot(oa, oa) - baoa * baoa - r * r * baba;
        float disc = qb * qb - qa * qc;
        if (qa > 1e-12f && disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / qa;
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) best = t;
        }
    }
    // A side hit between the ends is already the first entry, because the infinite cylinder
    // encloses the whole capsule.
    if (!best)
        for (Vec3 end : {a, b})
            if (auto t = raySphere(end, r, origin, dir); t && (!best || *t < *best)) best = t;
    if (!best || *best > maxDistance) return std::nullopt;
    Vec3 p = origin + dir * *best;
    return ShapeRayHit{*best, normalize(p - coreAt(p))};
}

}  // namespace

std::optional<ShapeRayHit> rayHitsShape(const WorldShape& s, Vec3 origin, Vec3 dir,
                                        float maxDistance) {
    if (s.kind == ShapeKind::Box) return rayBox(s, origin, dir, maxDistance);
    return rayRounded(s, origin, dir, maxDistance);
}

}  // namespace engine
