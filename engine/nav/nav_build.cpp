// Recast's pipeline, tile by tile: voxelize the triangles, keep what an agent can stand on,
// shrink it by the agent's radius, cut it into regions, trace and simplify their outlines,
// make convex polygons and their height detail, and pack each tile for Detour. Tiles are
// independent, so a town builds on several threads.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/nav/nav_internal.h"

namespace engine::nav_detail {

namespace {

// Recast's objects, freed by their own functions.
template <auto Free>
struct FreedBy {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};

constexpr unsigned short kWalkFlag = 1;  // every walkable polygon; the query filter wants it
constexpr int kTileCells = 128;          // cells along a tile's side

struct Shared {
    const Geometry& g;
    rcConfig cfg;  // without bounds
    float bmin[3], bmax[3];
    int tilesX, tilesY;
    std::vector<std::vector<int>> tris;       // per tile: triangles touching it
    std::vector<std::vector<int>> obstacles;  // per tile: prisms touching it
};

// The extent seen from above of a triangle or an obstacle's footprint (x, y, z points).
struct Extent {
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    void add(const float* v) {
        x0 = std::min(x0, v[0]);
        x1 = std::max(x1, v[0]);
        z0 = std::min(z0, v[2]);
        z1 = std::max(z1, v[2]);
    }
};

struct TileOut {
    Tile tile;
    int polygons = 0;
    std::string problem;
};

using Heightfield = std::unique_ptr<rcHeightfield, FreedBy<rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, FreedBy<rcFreeCompactHeightfield>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, FreedBy<rcFreePolyMesh>>;
using DetailMesh = std::unique_ptr<rcPolyMeshDetail, FreedBy<rcFreePolyMeshDetail>>;

// The tile's own configuration: the shared one with the tile's bounds, padded by the border
// that lets neighbouring tiles agree at their edges.
rcConfig tileConfig(const Shared& sh, int tx, int ty) {
    rcConfig cfg = sh.cfg;
    float tileWorld = kTileCells * cfg.cs;
    float pad = cfg.borderSize * cfg.cs;
    cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
    cfg.bmin[0] = sh.bmin[0] + tx * tileWorld - pad;
    cfg.bmin[1] = sh.bmin[1];
    cfg.bmin[2] = sh.bmin[2] + ty * tileWorld - pad;
    cfg.bmax[0] = sh.bmin[0] + (tx + 1) * tileWorld + pad;
    cfg.bmax[1] = sh.bmax[1];
    cfg.bmax[2] = sh.bmin[2] + (ty + 1) * tileWorld + pad;
    return cfg;
}

// Voxelizes the tile's triangles and keeps the spans an agent can stand in. Null on failure,
// with `problem` set.
Heightfield voxelize(rcContext& ctx, const rcConfig& cfg, const Geometry& g,
                     const std::vector<int>& list, std::string& problem) {
    std::vector<int> tris;
    tris.reserve(list.size() * 3);
    for (int t : list)
        tris.insert(tris.end(),
                    {g.tris[static_cast<size_t>(t * 3)], g.tris[static_cast<size_t>(t * 3 + 1)],
                     g.tris[static_cast<size_t>(t * 3 + 2)]});
    int ntris = static_cast<int>(list.size());
    int nverts = static_cast<int>(g.verts.size() / 3);

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        problem = "out of memory for the height field";
        return nullptr;
    }
    // Ground faces that are flat enough walk; everything else (obstacles, sides) only blocks.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, tris.data(),
                            ntris, areas.data());
    for (int i = 0; i < ntris; ++i)
        if (!g.walkable[static_cast<size_t>(list[static_cast<size_t>(i)])])
            areas[static_cast<size_t>(i)] = RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, tris.data(), areas.data(), ntris,
                              *solid, cfg.walkableClimb)) {
        problem = "the triangles could not be rasterized";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    return solid;
}

// The open spans, with the obstacles' footprints cut out, shrunk by the agent's radius and
// split into regions. Null on failure, with `problem` set.
CompactHeightfield regions(rcContext& ctx, const rcConfig& cfg, rcHeightfield& solid,
                           const Geometry& g, const std::vector<int>& obstacles,
                           std::string& problem) {
    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid, *chf)) {
        problem = "out of memory for the compact height field";
        return nullptr;
    }
    for (int i : obstacles) {
        const auto& o = g.obstacles[static_cast<size_t>(i)];
        rcMarkConvexPolyArea(&ctx, o.footprint.data(), static_cast<int>(o.footprint.size() / 3),
                             o.minY, o.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        problem = "the walkable area could not be eroded";
        return nullptr;
    }
    // Monotone regions: fast, and good enough for the open spaces of a town.
    if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea,
                                cfg.mergeRegionArea)) {
        problem = "the regions could not be built";
        return nullptr;
    }
    return chf;
}

// The regions' outlines as convex polygons with their height detail. False on failure, with
// `problem` set; true with an empty mesh when the tile has nothing to walk on.
bool polygons(rcContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, PolyMesh& pmesh,
              DetailMesh& dmesh, std::string& problem) {
    std::unique_ptr<rcContourSet, FreedBy<rcFreeContourSet>> cset(rcAllocContourSet());
    if (!rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        problem = "the outlines could not be traced";
        return false;
    }
    if (cset->nconts == 0) return true;
    pmesh.reset(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        problem = "the polygons could not be built";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    if (pmesh->nverts >= 0xffff) {
        problem = "a tile has too many vertices";
        return false;
    }
    dmesh.reset(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *dmesh)) {
        problem = "the height detail could not be built";
        return false;
    }
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    return true;
}

// Packs the tile's polygons for Detour into `out`.
void pack(const rcConfig& cfg, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
          TileOut& out) {
    dtNavMeshCreateParams p{};
    p.verts = pmesh.verts;
    p.vertCount = pmesh.nverts;
    p.polys = pmesh.polys;
    p.polyAreas = pmesh.areas;
    p.polyFlags = pmesh.flags;
    p.polyCount = pmesh.npolys;
    p.nvp = pmesh.nvp;
    p.detailMeshes = dmesh.meshes;
    p.detailVerts = dmesh.verts;
    p.detailVertsCount = dmesh.nverts;
    p.detailTris = dmesh.tris;
    p.detailTriCount = dmesh.ntris;
    p.walkableHeight = cfg.walkableHeight * cfg.ch;
    p.walkableRadius = cfg.walkableRadius * cfg.cs;
    p.walkableClimb = cfg.walkableClimb * cfg.ch;
    p.tileX = out.tile.x;
    p.tileY = out.tile.y;
    rcVcopy(p.bmin, pmesh.bmin);
    rcVcopy(p.bmax, pmesh.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.tile.data, &out.tile.size)) {
        out.problem = "Detour could not pack a tile";
        return;
    }
    out.polygons = pmesh.npolys;
}

TileOut buildTile(const Shared& sh, int tx, int ty) {
    TileOut out;
    out.tile.x = tx;
    out.tile.y = ty;
    const size_t index = static_cast<size_t>(ty * sh.tilesX + tx);
    const std::vector<int>& list = sh.tris[index];
    bool anyGround = false;
    for (int t : list)
        anyGround = anyGround || sh.g.walkable[static_cast<size_t>(t)];
    if (!anyGround) return out;

    rcContext ctx(false);
    rcConfig cfg = tileConfig(sh, tx, ty);
    Heightfield solid = voxelize(ctx, cfg, sh.g, list, out.problem);
    if (!solid) return out;
    CompactHeightfield chf = regions(ctx, cfg, *solid, sh.g, sh.obstacles[index], out.problem);
    if (!chf) return out;
    solid.reset();
    PolyMesh pmesh;
    DetailMesh dmesh;
    if (!polygons(ctx, cfg, *chf, pmesh, dmesh, out.problem) || !pmesh || pmesh->npolys == 0)
        return out;
    pack(cfg, *pmesh, *dmesh, out);
    return out;
}

}  // namespace

BuildResult::~BuildResult() {
    for (Tile& t : tiles)
        dtFree(t.data);
}

BuildResult buildMeshData(const Geometry& g, const NavBuildSettings& s, int threads) {
    BuildResult out;
    int nverts = static_cast<int>(g.verts.size() / 3);
    int ntris = static_cast<int>(g.tris.size() / 3);
    if (ntris == 0 || g.surfaces == 0) {
        out.problem = "no walkable surfaces";
        return out;
    }
    Shared sh{g, {}, {}, {}, 0, 0, {}, {}};
    rcConfig& cfg = sh.cfg;
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = kTileCells;
    cfg.borderSize = cfg.walkableRadius + 3;  // tiles overlap enough to agree at their edges
    // Recast 1.5 crashes without height samples (a distance of 0): never ask for none.
    cfg.detailSampleDist = cfg.cs * std::max(s.detailSampleDistance, 1.0f);
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(g.verts.data(), nverts, sh.bmin, sh.bmax);
    int gw = 0, gh = 0;
    rcCalcGridSize(sh.bmin, sh.bmax, cfg.cs, &gw, &gh);
    if (gw <= 0 || gh <= 0) {
        out.problem = "the walkable surfaces have no extent";
        return out;
    }
    sh.tilesX = (gw + kTileCells - 1) / kTileCells;
    sh.tilesY = (gh + kTileCells - 1) / kTileCells;
    int count = sh.tilesX * sh.tilesY;
    int tileBits = 0;
    while ((1 << tileBits) < count)
        ++tileBits;
    if (tileBits > 12) {
        out.problem = "the walkable area is too large for the mesh's tile numbers";
        return out;
    }

    // Which triangles and obstacles each tile (with its border) sees.
    float tileWorld = kTileCells * cfg.cs;
    float pad = cfg.borderSize * cfg.cs;
    auto tileRange = [&](float lo, float hi, float origin, int n, int& a, int& b) {
        a = std::max(0, static_cast<int>(std::floor((lo - pad - origin) / tileWorld)));
        b = std::min(n - 1, static_cast<int>(std::floor((hi + pad - origin) / tileWorld)));
    };
    auto bin = [&](const Extent& e, std::vector<std::vector<int>>& to, int item) {
        int ax, bx, az, bz;
        tileRange(e.x0, e.x1, sh.bmin[0], sh.tilesX, ax, bx);
        tileRange(e.z0, e.z1, sh.bmin[2], sh.tilesY, az, bz);
        for (int ty = az; ty <= bz; ++ty)
            for (int tx = ax; tx <= bx; ++tx)
                to[static_cast<size_t>(ty * sh.tilesX + tx)].push_back(item);
    };
    sh.tris.resize(static_cast<size_t>(count));
    sh.obstacles.resize(static_cast<size_t>(count));
    for (int t = 0; t < ntris; ++t) {
        Extent e;
        for (int k = 0; k < 3; ++k)
            e.add(&g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t * 3 + k)] * 3)]);
        bin(e, sh.tris, t);
    }
    for (size_t i = 0; i < g.obstacles.size(); ++i) {
        const auto& f = g.obstacles[i].footprint;
        Extent e;
        for (size_t k = 0; k + 2 < f.size(); k += 3)
            e.add(&f[k]);
        bin(e, sh.obstacles, static_cast<int>(i));
    }

    std::vector<TileOut> results(static_cast<size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < count; i = next++)
            results[static_cast<size_t>(i)] = buildTile(sh, i % sh.tilesX, i / sh.tilesX);
    };
    int n = std::clamp(threads, 1, count);
    std::vector<std::thread> pool;
    for (int i = 1; i < n; ++i)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();

    out.origin[0] = sh.bmin[0];
    out.origin[1] = sh.bmin[1];
    out.origin[2] = sh.bmin[2];
    out.tileSize = tileWorld;
    out.tilesX = sh.tilesX;
    out.tilesY = sh.tilesY;
    out.maxPolysPerTile = 1 << (22 - tileBits);
    for (TileOut& r : results) {
        if (out.problem.empty() && !r.problem.empty()) out.problem = r.problem;
        if (r.polygons > out.maxPolysPerTile && out.problem.empty())
            out.problem = "a tile has too many polygons";
        out.polygons += r.polygons;
        if (r.tile.data) out.tiles.push_back(r.tile);
    }
    if (out.problem.empty() && out.polygons == 0)
        out.problem = "the walkable surfaces gave no walkable polygons";
    return out;
}

}  // namespace engine::nav_detail
