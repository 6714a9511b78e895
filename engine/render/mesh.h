#pragma once
// The primitive meshes every renderer offers, built once as plain vertex data. Sizes match
// the usual unit primitives: a cube of side 1, a 10x10 plane, a 1x1 quad facing -z, a
// cylinder and a capsule 2 high and 1 across, a sphere 1 across. All centred on the origin.
// Triangles wind clockwise seen from the front (left-handed world).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/named_enum.h"

namespace engine {

enum class PrimitiveMesh { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::pair<PrimitiveMesh, const char*> values[] = {
        {PrimitiveMesh::Cube, "cube"},     {PrimitiveMesh::Plane, "plane"},
        {PrimitiveMesh::Quad, "quad"},     {PrimitiveMesh::Cylinder, "cylinder"},
        {PrimitiveMesh::Sphere, "sphere"}, {PrimitiveMesh::Capsule, "capsule"}};
};
template <>
struct Codec<PrimitiveMesh> : NamedEnumCodec<PrimitiveMesh> {};

inline constexpr int kPrimitiveMeshCount = 6;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin, boundsMax;
};

// `detail` 0 is the full mesh; 1 and 2 coarser ones for objects that cover fewer pixels
// (the same for the flat-sided cube, plane and quad).
const MeshData& primitiveMesh(PrimitiveMesh kind, int detail = 0);
inline constexpr int kMeshDetails = 3;

}  // namespace engine
