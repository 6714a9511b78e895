/*
 * Generates the built-in primitive shapes as vertex and index lists with bounds, at several levels
 * of detail. The first request builds every kind at every level into one static table, and later
 * requests just look up an entry. For each entry a fresh Builder collects flat quads, surfaces of
 * revolution and end caps, all passing through triangle() for a consistent winding, and finish()
 * then measures the bounds and hands the data over.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Vertices must be added before the triangles that use them, because triangle() reads their
// positions and normals. finish() moves the data out, so a Builder makes one mesh.
class Builder {
  public:
    MeshData data;

    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        data.vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }
    // Keeps every triangle counter-clockwise on screen when seen from outside: in this
    // left-handed world that is a negative winding normal against the outward normal.
    void triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = data.vertices[a];
        const auto& vb = data.vertices[b];
        const auto& vc = data.vertices[c];
        // The summed normals stand for the outward side, so callers may pass corners in either
        // order as long as the normals are right.
        Vec3 outward = va.normal + vb.normal + vc.normal;
        if (dot(cross(vb.position - va.position, vc.position - va.position), outward) > 0)
            std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // Makes four vertices of its own, so neighbouring faces share no normals and edges stay sharp.
    // Texture v is 0 along the +halfV edge and grows towards -halfV.
    void quad(Vec3 center, Vec3 n, Vec3 halfU, Vec3 halfV, Vec2 uvScale = {1, 1}) {
        uint32_t i0 = vertex(center - halfU - halfV, n, {0, uvScale.y});
        uint32_t i1 = vertex(center + halfU - halfV, n, {uvScale.x, uvScale.y});
        uint32_t i2 = vertex(center + halfU + halfV, n, {uvScale.x, 0});
        uint32_t i3 = vertex(center - halfU + halfV, n, {0, 0});
        triangle(i0, i1, i2);
        triangle(i0, i2, i3);
    }
    // A band of a surface of revolution around y: rings from bottom to top.
    void lathe(const std::vector<std::pair<Vec2, Vec2>>& profile, int segments, float v0,
               float v1) {
        // profile: (radius, y) and the profile normal (radial, y)
        uint32_t base = static_cast<uint32_t>(data.vertices.size());
        // At least two rings are needed, as v is divided by rings - 1.
        int rings = static_cast<int>(profile.size());
        for (int r = 0; r < rings; ++r) {
            auto [p, n] = profile[static_cast<size_t>(r)];
            float v = v0 + (v1 - v0) * static_cast<float>(r) / static_cast<float>(rings - 1);
            // Runs to segments inclusive: the last vertex repeats the first position but with u =
            // 1, so the texture does not run backwards across the seam. With 14 segments a ring
            // has 15 vertices.
            for (int s = 0; s <= segments; ++s) {
                float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                float cs = std::cos(a), sn = std::sin(a);
                vertex({p.x * cs, p.y, p.x * sn}, normalize(Vec3{n.x * cs, n.y, n.x * sn}),
                       {static_cast<float>(s) / static_cast<float>(segments), 1 - v});
            }
        }
        uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
                uint32_t b = a + 1, c = a + stride, d = c + 1;
                // A ring of radius zero is a pole whose vertices coincide. The triangle with two
                // corners on that ring would have no area, so it is left out and the pole becomes
                // a fan.
                if (profile[static_cast<size_t>(r)].first.x > 1e-6f) triangle(a, b, d);
                if (profile[static_cast<size_t>(r) + 1].first.x > 1e-6f) triangle(a, d, c);
            }
    }
    void cap(float y, float radius, int segments, bool up) {
        Vec3 n{0, up ? 1.0f : -1.0f, 0};
        // The cap has its own centre and rim vertices, because its flat normal differs from the
        // side's radial one at the same positions.
        uint32_t center = vertex({0, y, 0}, n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(data.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            triangle(center, first + static_cast<uint32_t>(s),
                     first + static_cast<uint32_t>(s) + 1);
    }
    MeshData finish() {
        // Starts inverted so that the first vertex sets both corners. A mesh without vertices
        // keeps these inverted bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : data.vertices)
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], v.position[i]);
                hi[i] = std::max(hi[i], v.position[i]);
            }
        data.boundsMin = lo;
        data.boundsMax = hi;
        return std::move(data);
    }
};

// Makes a lathe() profile of steps + 1 points, each with its normal, so steps must be at least 1.
// Going from a lower to a higher angle between -90 and 90 lists the points bottom to top.
std::vector<std::pair<Vec2, Vec2>> arc(Vec2 center, float radius, float fromDeg, float toDeg,
                                       int steps) {
    std::vector<std::pair<Vec2, Vec2>> out;
    for (int i = 0; i <= steps; ++i) {
        float a =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) *
            kDegToRad;
        Vec2 n{std::cos(a), std::sin(a)};
        // Rounding can make the cosine at 90 degrees slightly negative, so the radius is clamped
        // to keep the pole on the axis.
        out.push_back({{std::max(0.0f, center.x + radius * n.x), center.y + radius * n.y}, n});
    }
    return out;
}

MeshData build(PrimitiveMesh kind, int detail) {
    Builder b;
    // Modest tessellation: per-pixel lighting hides the facets, and software GL pays per
    // vertex on one thread. Far objects get the coarse version.
    const int kSegments = detail == 0 ? 14 : (detail == 1 ? 8 : 6);
    const int rings = detail == 0 ? 8 : 4;
    switch (kind) {
        case PrimitiveMesh::Cube: {
            const std::array<Vec3, 6> normals = {Vec3{1, 0, 0},  Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                                 Vec3{0, -1, 0}, Vec3{0, 0, 1},  Vec3{0, 0, -1}};
            for (Vec3 n : normals) {
                // The upright faces take +y as the texture's up direction; the top and bottom are
                // parallel to y, so they take +z. For n = (1, 0, 0) this gives u = (0, 0, 1).
                Vec3 v = std::abs(n.y) > 0.5f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
                Vec3 u = cross(n, v);
                b.quad(n * 0.5f, n, u * 0.5f, v * 0.5f);
            }
            break;
        }
        case PrimitiveMesh::Plane:
            // Half extents of 5 make a 10 by 10 plane facing up.
            b.quad({0, 0, 0}, {0, 1, 0}, cross(Vec3{0, 1, 0}, Vec3{0, 0, 1}) * 5.0f, Vec3{0, 0, 5},
                   {1, 1});
            break;
        case PrimitiveMesh::Quad:
            // Faces -z, so a camera looking along +z sees its front.
            b.quad({0, 0, 0}, {0, 0, -1}, cross(Vec3{0, 0, -1}, Vec3{0, 1, 0}) * 0.5f,
                   Vec3{0, 0.5f, 0});
            break;
        case PrimitiveMesh::Cylinder:
            b.lathe({{{0.5f, -1}, {1, 0}}, {{0.5f, 1}, {1, 0}}}, kSegments, 0, 1);
            b.cap(1, 0.5f, kSegments, true);
            b.cap(-1, 0.5f, kSegments, false);
            break;
        case PrimitiveMesh::Sphere:
            b.lathe(arc({0, 0}, 0.5f, -90, 90, rings), kSegments, 0, 1);
            break;
        case PrimitiveMesh::Capsule: {
            // The lower arc ends at y = -0.5 and the upper one starts at y = 0.5, both with radius
            // 0.5, so the band lathe() puts between them is the straight side. The capsule spans y
            // from -1 to 1.
            auto profile = arc({0, -0.5f}, 0.5f, -90, 0, rings / 2);
            auto top = arc({0, 0.5f}, 0.5f, 0, 90, rings / 2);
            profile.insert(profile.end(), top.begin(), top.end());
            b.lathe(profile, kSegments, 0, 1);
            break;
        }
    }
    return b.finish();
}

}  // namespace

const MeshData& primitiveMesh(PrimitiveMesh kind, int detail) {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the returned reference.
    static const std::array<MeshData, kPrimitiveMeshCount* kMeshDetails> meshes = [] {
        std::array<MeshData, kPrimitiveMeshCount * kMeshDetails> m;
        for (int d = 0; d < kMeshDetails; ++d)
            for (int i = 0; i < kPrimitiveMeshCount; ++i)
                m[static_cast<size_t>(d * kPrimitiveMeshCount + i)] =
                    build(static_cast<PrimitiveMesh>(i), d);
        return m;
    }();
    // Out-of-range detail is clamped to the nearest level, but kind is not checked and must be a
    // real primitive. The index formula has to match the one that filled the table.
    detail = detail < 0 ? 0 : (detail >= kMeshDetails ? kMeshDetails - 1 : detail);
    return meshes[static_cast<size_t>(detail * kPrimitiveMeshCount + static_cast<int>(kind))];
}

}  // namespace engine
