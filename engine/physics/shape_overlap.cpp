// Spheres and capsules are a core (a point or a segment) swollen by a radius; two of them
// overlap when their cores come within the sum of the radii. A rounded shape meets a box when
// its core comes within its radius of the box; two boxes are tested on their separating axes.
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Segment {
    Vec3 p, q;  // a point when p == q
};

Segment coreOf(const WorldShape& s) {
    if (s.kind == ShapeKind::Sphere || s.halfHeight <= 0) return {s.center, s.center};
    Vec3 half;
    half[s.axis] = s.halfHeight;
    Vec3 d = s.rotation * half;
    return {s.center - d, s.center + d};
}

// Squared distance between two segments, by the closest points' parameters clamped to the
// segments in turn (either may be a point).
float segmentDistance2(Segment a, Segment b) {
    Vec3 d1 = a.q - a.p, d2 = b.q - b.p, r = a.p - b.p;
    float e1 = dot(d1, d1), e2 = dot(d2, d2), f = dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0, t = 0;
    if (e1 <= kEps && e2 <= kEps) {
        // two points
    } else if (e1 <= kEps) {
        t = std::clamp(f / e2, 0.0f, 1.0f);
    } else {
        float c = dot(d1, r);
        if (e2 <= kEps) {
            s = std::clamp(-c / e1, 0.0f, 1.0f);
        } else {
            float b = dot(d1, d2);
            float denom = e1 * e2 - b * b;  // zero for parallel segments: any s will do
            s = denom > kEps ? std::clamp((b * f - c * e2) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e2;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / e1, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / e1, 0.0f, 1.0f);
            }
        }
    }
    Vec3 gap = (a.p + d1 * s) - (b.p + d2 * t);
    return dot(gap, gap);
}

// Squared distance from a point to the box [-h, h] (in the box's own frame).
float pointBoxDistance2(Vec3 p, Vec3 h) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float over = std::fabs(p[i]) - h[i];
        if (over > 0) d2 += over * over;
    }
    return d2;
}

// Whether the segment passes through the box [-h, h] (slab test).
bool segmentHitsBox(Segment s, Vec3 h) {
    Vec3 d = s.q - s.p;
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(s.p[i]) > h[i]) return false;
            continue;
        }
        float a = (-h[i] - s.p[i]) / d[i], b = (h[i] - s.p[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// A segment that misses a box is nearest to it at one of its ends or at one of the box's
// edges (a face's nearest point to a segment that misses it can always be slid to an edge).
float segmentBoxDistance2(Segment s, Vec3 h) {
    if (segmentHitsBox(s, h)) return 0;
    float best = std::min(pointBoxDistance2(s.p, h), pointBoxDistance2(s.q, h));
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Vec3 a, b;
            a[u] = b[u] = (corner & 1) ? h[u] : -h[u];
            a[v] = b[v] = (corner & 2) ? h[v] : -h[v];
            a[axis] = -h[axis];
            b[axis] = h[axis];
            best = std::min(best, segmentDistance2(s, {a, b}));
        }
    }
    return best;
}

bool roundedMeetsBox(const WorldShape& rounded, const WorldShape& box) {
    Segment core = coreOf(rounded);
    Quat toBox = box.rotation.inverse();
    Segment local{toBox * (core.p - box.center), toBox * (core.q - box.center)};
    float r = rounded.radius;
    return segmentBoxDistance2(local, box.halfExtents) <= r * r;
}

// Separating axes of two boxes: the three faces of each and the nine edge crossings.
bool boxesMeet(const WorldShape& a, const WorldShape& b) {
    Vec3 ax[3] = {a.rotation * Vec3{1, 0, 0}, a.rotation * Vec3{0, 1, 0},
                  a.rotation * Vec3{0, 0, 1}};
    Vec3 bx[3] = {b.rotation * Vec3{1, 0, 0}, b.rotation * Vec3{0, 1, 0},
                  b.rotation * Vec3{0, 0, 1}};
    Vec3 ha = a.halfExtents, hb = b.halfExtents;
    // R[i][j]: b's axis j in a's frame; the small term keeps near-parallel crossings honest.
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = dot(ax[i], bx[j]);
            absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 d = b.center - a.center;
    Vec3 t{dot(d, ax[0]), dot(d, ax[1]), dot(d, ax[2])};
    for (int i = 0; i < 3; ++i) {
        float rb = hb.x * absR[i][0] + hb.y * absR[i][1] + hb.z * absR[i][2];
        if (std::fabs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ha.x * absR[0][j] + ha.y * absR[1][j] + ha.z * absR[2][j];
        float tj = t.x * R[0][j] + t.y * R[1][j] + t.z * R[2][j];
        if (std::fabs(tj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

bool shapesOverlap(const WorldShape& a, const WorldShape& b) {
    bool boxA = a.kind == ShapeKind::Box, boxB = b.kind == ShapeKind::Box;
    if (boxA && boxB) return boxesMeet(a, b);
    if (boxA) return roundedMeetsBox(b, a);
    if (boxB) return roundedMeetsBox(a, b);
    float r = a.radius + b.radius;
    return segmentDistance2(coreOf(a), coreOf(b)) <= r * r;
}

}  // namespace engine
