#pragma once
// Navigation on Recast/Detour: a navigation mesh built from the scene's walkable surfaces
// (see nav_surface.h) each time a scene is activated, and a crowd that walks the agents
// (nav_agent.h) over it, each avoiding the others. Install it once per world, after the
// physics world:
//
//     world.install<engine::NavWorld>(world);
//
// Agents move once per frame, at its start (before the physics steps, so trigger volumes see
// them where they are drawn), by the frame's game time, towards the destinations set during
// the frame before: a paused game holds them.
//
// Problems are logged once, never thrown: a scene with walkable surfaces or agents whose
// surfaces give no mesh logs one line and its agents stay where they are; an agent that
// stands off the mesh logs one line and stays put until it is moved onto it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

class NavMeshAgent;
namespace nav_detail {
struct Impl;
struct AgentSlot;
}  // namespace nav_detail

struct NavBuildSettings {
    float cellSize = 0.3f;    // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.2f;  // vertical voxel size
    float agentHeight = 1.8f;
    float agentRadius = 0.4f;     // how far the mesh keeps from walls
    float agentMaxClimb = 0.4f;   // steps this high are walked over
    float agentMaxSlope = 45.0f;  // degrees
    float regionMinSize = 4;      // cells; islands smaller than this square go
    float regionMergeSize = 20;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 12.0f;  // cells between height samples (at least 1)
    float detailSampleMaxError = 1.0f;   // cell heights
    int buildThreads = 0;                // 0: as many as the machine has, up to four
};

class NavWorld : public Subsystem {
  public:
    explicit NavWorld(World& world);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    NavBuildSettings settings;

    // Builds the mesh again from what is in the world now (active objects of the active and
    // the persistent scene) and puts every agent back on it. False when no mesh came out.
    bool rebuild();
    bool hasMesh() const;
    int polygonCount() const;
    double lastBuildMilliseconds() const { return buildMs_; }

    // The nearest point of the mesh within `maxDistance` of `p`.
    std::optional<Vec3> samplePosition(Vec3 p, float maxDistance) const;
    // The corners of the shortest walk from `from` to `to` (both ends included); empty when
    // there is none. Ends off the mesh are moved to its nearest point.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;
    // The mesh's polygons as triangles, for debug views and maps.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    // ---- Subsystem ----
    void onSceneActivated(Scene& scene) override;
    void onSceneUnloading(Scene& scene) override;
    void beginFrame() override;

    nav_detail::Impl& impl() { return *impl_; }

  private:
    friend class NavMeshAgent;
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    void clear();
    void resizeCrowd(int capacity);
    bool place(nav_detail::AgentSlot& s);
    bool placeAgain(nav_detail::AgentSlot& s);  // off the crowd, then placed where it is now
    bool requestTarget(nav_detail::AgentSlot& s, Vec3 target);

    World& world_;
    std::unique_ptr<nav_detail::Impl> impl_;
    double buildMs_ = 0;
};

}  // namespace engine
