#pragma once
// Private to engine/nav/*.cpp. Recast and Detour types are only declared here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine::nav_detail {

// Recast and Detour keep points as three floats in a row.
inline Vec3 toVec3(const float* p) {
    return {p[0], p[1], p[2]};
}

// Triangles to rasterize: walkable candidates and obstacles.
struct Geometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    std::vector<unsigned char> walkable;  // per triangle: 1 ground, 0 obstacle
    int surfaces = 0;                     // walkable objects that gave triangles
    // Solid obstacles as upright prisms: Recast rasterizes only surfaces, so the ground
    // inside a building would otherwise still walk.
    struct Prism {
        std::vector<float> footprint;  // convex, x, y, z per corner (y unused)
        float minY = 0, maxY = 0;
    };
    std::vector<Prism> obstacles;
};

// One square tile of the mesh, packed for Detour.
struct Tile {
    unsigned char* data = nullptr;  // owned here until the mesh takes it
    int size = 0;
    int x = 0, y = 0;
};

struct BuildResult {
    BuildResult() = default;
    BuildResult(const BuildResult&) = delete;
    BuildResult& operator=(const BuildResult&) = delete;
    BuildResult(BuildResult&&) = default;
    ~BuildResult();

    std::vector<Tile> tiles;
    float origin[3] = {0, 0, 0};
    float tileSize = 0;  // world units
    int tilesX = 0, tilesY = 0;
    int maxPolysPerTile = 0;
    int polygons = 0;
    std::string problem;  // why there is no mesh
};

// Builds the tiles on up to `threads` threads; the result does not depend on how many.
BuildResult buildMeshData(const Geometry& g, const NavBuildSettings& s, int threads);

struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    size_t index = 0;
    int crowdIndex = -1;  // -1 while off the mesh
    bool warnedOffMesh = false;
    bool warnedTarget = false;
    bool targetRequested = false;
    Vec3 written;  // the object position as last written
    Vec3 stood;    // where the crowd had it before its last step
    // The agent's settings as last given to the crowd, which is told again when they change.
    struct Settings {
        float speed = -1, acceleration = -1, radius = -1, height = -1;
        int quality = -1;
        bool operator==(const Settings&) const = default;
    };
    Settings given;
};

struct Impl {
    Impl();
    ~Impl();
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    int crowdCapacity = 0;
    int polygons = 0;
    std::vector<std::unique_ptr<AgentSlot>> agents;
};

}  // namespace engine::nav_detail
