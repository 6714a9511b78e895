#include "engine/nav/nav_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_surface.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

using namespace nav_detail;

namespace nav_detail {

// A default dtQueryFilter passes polygons that have at least one flag set, so those packed with
// flag 0 are never searched.
Impl::Impl() : filter(std::make_unique<dtQueryFilter>()) {}

Impl::~Impl() {
    // The crowd and the query both point to the mesh, so it goes last. The dtFree functions accept
    // null, which covers a world that never got a mesh.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

}  // namespace nav_detail

namespace {

constexpr int kMaxQueryNodes = 4096;
constexpr float kMaxAgentRadius = 2.0f;
constexpr float kWarpDistance = 0.25f;
// Farther than this in one step (or twice its top speed's step, if more) no agent walks.
constexpr float kMostInOneStep = 1.0f;
// Half extents: a target may lie up to 2 units sideways and 3 up or down from the mesh.
const float kTargetExtents[3] = {2.0f, 3.0f, 2.0f};
// How far over and under the mesh's height an agent looks for the floor it stands on: more
// than the mesh is ever off, less than a table is high.
constexpr float kFloorAbove = 0.6f;
constexpr float kFloorBelow = 0.8f;

// Whether a marker of type M on the object, or on an ancestor that covers its children,
// applies to it.
template <class M>
bool marked(const GameObject& o) {
    // The climb goes on past a marker that does not count, so one higher up can still apply.
    for (const GameObject* g = &o; g; g = g->parent())
        for (M* m : g->getComponents<M>())
            if (m->isActiveAndEnabled() && (g == &o || m->includeChildren)) return true;
    return false;
}

// The mesh is built once from where things stand, so a collider that will move must not leave its
// shape in it. An agent counts here without a check that it is active.
bool movesOnItsOwn(const Collider& c) {
    if (c.attachedRigidbody()) return true;
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        for (CharacterController* cc : g->getComponents<CharacterController>())
            if (cc->isActiveAndEnabled()) return true;
        if (g->getComponent<NavMeshAgent>()) return true;
    }
    return false;
}

// The convex hull of the points seen from above (monotone chain).
Geometry::Prism prismOf(const std::vector<Vec3>& pts) {
    Geometry::Prism p;
    std::vector<Vec2> v;
    // Inverted bounds, so that the first point sets both.
    p.minY = 1e30f;
    p.maxY = -1e30f;
    for (Vec3 q : pts) {
        v.push_back({q.x, q.z});
        p.minY = std::min(p.minY, q.y);
        p.maxY = std::max(p.maxY, q.y);
    }
    // Both chains below need the points in order of x, then z (kept in Vec2's y).
    std::sort(v.begin(), v.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive for a left turn from o through a to b, zero when they lie in line. Popping on <= 0
    // therefore drops duplicates and points along an edge too: (0,0), (1,0), (2,0) gives 0 and
    // loses the middle one.
    auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(2 * v.size());
    size_t k = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], v[i]) <= 0)
            --k;
        hull[k++] = v[i];
    }
    // The way back along the other side. With t one above the first chain's length, the rightmost
    // point and the chain before it cannot be popped.
    for (size_t i = v.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], v[i - 1]) <= 0)
            --k;
        hull[k++] = v[i - 1];
    }
    // The second chain ends on the point where the first began, so that repeat is cut: a unit
    // square reaches k = 5 and keeps 4 corners.
    hull.resize(k > 0 ? k - 1 : 0);
    for (Vec2 h : hull)
        p.footprint.insert(p.footprint.end(), {h.x, 0.0f, h.y});
    return p;
}

void collect(const World& world, Geometry& g) {
    std::vector<Vec3> verts;
    std::vector<int> idx;
    world.forEachObject(
        [&](GameObject& o) {
            if (marked<NavMeshIgnore>(o)) return;
            bool walkable = marked<NavMeshSurface>(o);
            bool gave = false;
            for (Collider* c : o.getComponents<Collider>()) {
                if (!c->isActiveAndEnabled() || c->isTrigger() || movesOnItsOwn(*c)) continue;
                verts.clear();
                idx.clear();
                c->appendTriangles(verts, idx);
                int base = static_cast<int>(g.verts.size() / 3);
                for (Vec3 v : verts)
                    g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
                for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                    // A walkable thing's undersides never carry anyone, and the ground's
                    // underside would cost as much to voxelize as its top.
                    Vec3 a = verts[static_cast<size_t>(idx[i])];
                    Vec3 n = cross(verts[static_cast<size_t>(idx[i + 1])] - a,
                                   verts[static_cast<size_t>(idx[i + 2])] - a);
                    if (walkable && n.y < 0 && n.y * n.y > 0.25f * dot(n, n)) continue;
                    g.tris.insert(g.tris.end(),
                                  {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
                    g.walkable.push_back(walkable ? 1 : 0);
                }
                gave = gave || walkable;
                if (!walkable) {
                    Geometry::Prism p = prismOf(verts);
                    if (p.footprint.size() >= 9) g.obstacles.push_back(std::move(p));
                }
            }
            if (gave) ++g.surfaces;
        },
        false);
}

void setAvoidance(dtCrowd& crowd) {
    // Quality 1 to 3: more sampled directions cost more time and steer more smoothly.
    const unsigned char divs[3] = {5, 7, 7}, rings[3] = {2, 2, 3}, depth[3] = {1, 2, 3};
    // Each preset starts as a copy of preset 0. The first pass has already changed that one, which
    // does no harm because the same four fields are set every time.
    for (int i = 0; i < 3; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

dtCrowdAgentParams crowdParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Others and walls within a few strides are what an agent steers round: farther costs
    // every frame (the rails and posts of a doorway cut the mesh into many small polygons)
    // and changes nothing it does.
    p.collisionQueryRange = p.radius * 8.0f;
    // A light push apart: strong separation shoves a crowd off the points its members walk
    // to (each must come within reach of its point), and ten customers then circle one spot.
    p.separationWeight = 0.5f;
    // The path is straightened by the corners it is steered through and by the twice-a-second
    // look for a shorter way round (topology). The extra ray cast every frame toward the
    // corner after next (visibility) cost a tenth of the busy café's frame and changed no
    // customer's walk in ten game hours at 50, 60 and 75 frames a second.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    int q = std::clamp(a.avoidanceQuality, 0, 3);
    if (q > 0) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(q - 1);
    }
    return p;
}

// The raw values, before crowdParams() clamps them; beginFrame() compares them to notice a change.
AgentSlot::Settings settingsOf(const NavMeshAgent& a) {
    return {a.speed, a.acceleration, a.radius, a.height, a.avoidanceQuality};
}

std::string describe(Vec3 p) {
    char buf[96];
    // A huge coordinate prints some 40 digits; snprintf then cuts the text at the buffer's end.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

}  // namespace

// There is no crowd yet, so addAgent() only gives these agents their slots; rebuild() places them.
NavWorld::NavWorld(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    // Installed after a scene is up: take the agents already there.
    for (NavMeshAgent* a : world.findComponents<NavMeshAgent>())
        if (a->isActiveAndEnabled()) addAgent(*a);
}

// The slots die with impl_, so agents that live on must not keep pointers to them.
NavWorld::~NavWorld() {
    for (auto& s : impl_->agents)
        s->agent->slot_ = nullptr;
}

bool NavWorld::hasMesh() const {
    return impl_->mesh != nullptr;
}

int NavWorld::polygonCount() const {
    return impl_->polygons;
}

// The slots are marked as off the mesh because their indices mean nothing without this crowd. The
// agents' destinations stay, and place() requests them again.
void NavWorld::clear() {
    for (auto& s : impl_->agents) {
        s->crowdIndex = -1;
        s->targetRequested = false;
    }
    dtFreeCrowd(impl_->crowd);
    dtFreeNavMeshQuery(impl_->query);
    dtFreeNavMesh(impl_->mesh);
    // Other methods test these pointers and ~Impl() frees them again, so no freed address may
    // remain.
    impl_->crowd = nullptr;
    impl_->query = nullptr;
    impl_->mesh = nullptr;
    impl_->polygons = 0;
    impl_->crowdCapacity = 0;
}

void NavWorld::onSceneActivated(Scene&) {
    rebuild();
}

void NavWorld::onSceneUnloading(Scene&) {
    clear();
}

// Returns true only with a complete mesh. The old one goes first, so after any failure there is no
// mesh rather than an outdated one.
bool NavWorld::rebuild() {
    auto t0 = std::chrono::steady_clock::now();
    clear();
    Geometry g;
    collect(world_, g);
    // With agents but no surface it carries on, so that the warning below names the problem.
    if (g.surfaces == 0 && impl_->agents.empty()) return false;  // nothing here walks
    // Up to four threads: a phone's worth, and the tiles of a town share them well.
    int threads =
        settings.buildThreads > 0
            ? settings.buildThreads
            : static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    // hardware_concurrency() may return 0 when it cannot tell, hence the minimum of 1 above. r
    // owns the tiles' memory until the mesh takes it.
    BuildResult r = buildMeshData(g, settings, threads);
    if (!r.problem.empty()) {
        buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        world_.log().warning("No navigation mesh for scene '" + world_.activeSceneName() +
                             "': " + r.problem + "; its agents stay where they are");
        return false;
    }
    impl_->mesh = dtAllocNavMesh();
    impl_->query = dtAllocNavMeshQuery();
    dtNavMeshParams np{};
    np.orig[0] = r.origin[0];
    np.orig[1] = r.origin[1];
    np.orig[2] = r.origin[2];
    np.tileWidth = np.tileHeight = r.tileSize;
    // Detour packs tile and polygon numbers into one reference, so they share its bits. 20 tiles
    // need 5 bits, which leaves 17 of buildMeshData()'s 22, or 131072 polygons per tile.
    np.maxTiles = r.tilesX * r.tilesY;
    np.maxPolys = r.maxPolysPerTile;
    bool ok = dtStatusSucceed(impl_->mesh->init(&np));
    for (Tile& t : r.tiles) {
        if (!ok) break;
        // DT_TILE_FREE_DATA makes the mesh free this memory. Without the null below,
        // ~BuildResult() would free it a second time; a refused tile keeps its pointer and is
        // freed there.
        ok = dtStatusSucceed(impl_->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr));
        if (ok) t.data = nullptr;  // the mesh has it now
    }
    if (!ok || dtStatusFailed(impl_->query->init(impl_->mesh, kMaxQueryNodes))) {
        clear();
        world_.log().error("No navigation mesh for scene '" + world_.activeSceneName() +
                           "': Detour refused the built mesh");
        return false;
    }
    impl_->polygons = r.polygons;
    // Needs the mesh to be ready, and must come before place(), which returns at once without a
    // crowd. 64 is only a start: place() doubles it when full.
    resizeCrowd(64);
    for (auto& s : impl_->agents)
        place(*s);
    buildMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

// A crowd's capacity is fixed at init, so growing means a new crowd. Pointers from getAgent() do
// not survive this call, and crowd indices may change.
void NavWorld::resizeCrowd(int capacity) {
    // Agents keep their places and destinations across the new crowd.
    std::vector<std::pair<AgentSlot*, Vec3>> placed;
    if (impl_->crowd)
        for (auto& s : impl_->agents)
            if (s->crowdIndex >= 0) {
                // Positions must be copied out before the old crowd is freed.
                const float* p = impl_->crowd->getAgent(s->crowdIndex)->npos;
                placed.push_back({s.get(), toVec3(p)});
            }
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = dtAllocCrowd();
    impl_->crowd->init(capacity, kMaxAgentRadius, impl_->mesh);
    impl_->crowdCapacity = capacity;
    setAvoidance(*impl_->crowd);
    for (auto& [s, p] : placed) {
        const float pos[3] = {p.x, p.y, p.z};
        dtCrowdAgentParams params = crowdParams(*s->agent);
        s->crowdIndex = impl_->crowd->addAgent(pos, &params);
        s->targetRequested = false;
        if (s->crowdIndex >= 0 && s->agent->hasDestination_)
            requestTarget(*s, s->agent->destination_);
    }
}

// Expects a slot without a crowd entry; placeAgain() removes an old one first. Returns false when
// the agent stays off the mesh.
bool NavWorld::place(AgentSlot& s) {
    NavMeshAgent& a = *s.agent;
    if (!impl_->crowd) return false;
    // The object sits baseOffset above its feet, and the mesh is searched at the feet.
    // beginFrame() adds the offset back.
    Vec3 p = a.transform().position() - Vec3::up() * a.baseOffset;
    const float pos[3] = {p.x, p.y, p.z};
    // Half extents of the search box: a radius of 0.3 gives 1 unit sideways, and a height of 1.8
    // gives 2 up and down.
    float r = std::max(a.radius * 2, 1.0f);
    const float ext[3] = {r, std::max(a.height, 2.0f), r};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(pos, ext, impl_->filter.get(), &ref, nearest);
    if (!ref) {
        if (!s.warnedOffMesh)
            world_.log().warning("NavMeshAgent '" + a.gameObject().path() + "' at " + describe(p) +
                                 " is off the navigation mesh; it stays where it is");
        // Warns once until a placement succeeds. Recording the position means beginFrame() tries
        // again only after the object has moved.
        s.warnedOffMesh = true;
        s.written = a.transform().position();
        return false;
    }
    int live = 0;
    for (auto& o : impl_->agents)
        live += o->crowdIndex >= 0 ? 1 : 0;
    // addAgent() on a full crowd returns -1, so room is made first: the 65th agent takes it from
    // 64 to 128.
    if (live >= impl_->crowdCapacity) resizeCrowd(impl_->crowdCapacity * 2);
    dtCrowdAgentParams params = crowdParams(a);
    s.crowdIndex = impl_->crowd->addAgent(nearest, &params);
    s.warnedOffMesh = false;
    s.targetRequested = false;
    s.given = settingsOf(a);
    s.written = a.transform().position();
    if (s.crowdIndex >= 0 && a.hasDestination_) requestTarget(s, a.destination_);
    return s.crowdIndex >= 0;
}

bool NavWorld::placeAgain(AgentSlot& s) {
    // Without this the old entry would stay in the crowd and keep pushing others aside.
    if (s.crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    return place(s);
}

// Snaps the target to the nearest point on the mesh. Returns false, warning once until a target is
// found again, when none is near.
bool NavWorld::requestTarget(AgentSlot& s, Vec3 target) {
    if (s.crowdIndex < 0) return false;
    const float pos[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(pos, kTargetExtents, impl_->filter.get(), &ref, nearest);
    if (!ref) {
        if (!s.warnedTarget)
            world_.log().warning("NavMeshAgent '" + s.agent->gameObject().path() +
                                 "': destination " + describe(target) +
                                 " is not near the navigation mesh");
        s.warnedTarget = true;
        s.targetRequested = false;
        return false;
    }
    s.warnedTarget = false;
    impl_->crowd->requestMoveTarget(s.crowdIndex, ref, nearest);
    s.targetRequested = true;
    return true;
}

void NavWorld::addAgent(NavMeshAgent& a) {
    // A slot means the agent is already registered, so a second call changes nothing.
    if (a.slot_) return;
    auto s = std::make_unique<AgentSlot>();
    s->agent = &a;
    s->index = impl_->agents.size();
    // The slot lives on the heap, so this pointer stays valid while the list grows or is
    // reordered.
    a.slot_ = s.get();
    impl_->agents.push_back(std::move(s));
    if (impl_->crowd) place(*a.slot_);
}

void NavWorld::removeAgent(NavMeshAgent& a) {
    AgentSlot* s = a.slot_;
    if (!s) return;
    if (s->crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(s->crowdIndex);
    a.slot_ = nullptr;
    auto& list = impl_->agents;
    size_t i = s->index;
    // The last slot fills the gap and takes over its index: removing 1 of 4 moves slot 3 to 1.
    // pop_back() then destroys s, so nothing may read it afterwards.
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

void NavWorld::beginFrame() {
    if (!impl_->crowd) return;
    float dt = world_.time().deltaTime();
    if (dt <= 0) return;
    // Placing an agent may grow the crowd: always reach it through impl_.
    for (size_t i = 0; i < impl_->agents.size(); ++i) {
        AgentSlot& s = *impl_->agents[i];
        NavMeshAgent& a = *s.agent;
        if (distance(a.transform().position(), s.written) > kWarpDistance) {
            // Moved by someone else: the agent goes where its object now is. Small nudges
            // (an animator's bob) are not moves.
            placeAgain(s);
            continue;
        }
        if (s.crowdIndex < 0) continue;
        AgentSlot::Settings now = settingsOf(a);
        if (!(now == s.given)) {
            dtCrowdAgentParams p = crowdParams(a);
            impl_->crowd->updateAgentParameters(s.crowdIndex, &p);
            s.given = now;
        }
    }
    for (auto& sp : impl_->agents)
        if (sp->crowdIndex >= 0) sp->stood = toVec3(impl_->crowd->getAgent(sp->crowdIndex)->npos);
    impl_->crowd->update(dt, nullptr);
    const PhysicsWorld* physics = world_.get<PhysicsWorld>();
    for (auto& sp : impl_->agents) {
        AgentSlot& s = *sp;
        if (s.crowdIndex < 0) continue;
        NavMeshAgent& a = *s.agent;
        const dtCrowdAgent* ag = impl_->crowd->getAgent(s.crowdIndex);
        // Now and then Detour carries an agent far over the mesh in one step (once in ten hours
        // of a busy café: 14 m, across the street). Nobody walks that far in a frame: the agent
        // is put back where it stood and walks on from there.
        float moved = std::hypot(ag->npos[0] - s.stood.x, ag->npos[2] - s.stood.z);
        if (moved > std::max(kMostInOneStep, 2.0f * a.speed * dt)) {
            char m[32];
            std::snprintf(m, sizeof m, "%.1f", moved);
            world_.log().warning("NavMeshAgent '" + a.gameObject().path() +
                                 "': the crowd carried it " + m +
                                 " m in one step; it walks on from " + describe(s.stood));
            impl_->crowd->removeAgent(s.crowdIndex);
            s.crowdIndex = -1;
            const float back[3] = {s.stood.x, s.stood.y, s.stood.z};
            dtCrowdAgentParams params = crowdParams(a);
            s.crowdIndex = impl_->crowd->addAgent(back, &params);
            s.targetRequested = false;
            if (s.crowdIndex >= 0 && a.hasDestination_) requestTarget(s, a.destination_);
            continue;
        }
        Transform& t = a.transform();
        // The mesh's heights are a voxel's guess (a few tenths off); feet go on the real floor.
        Vec3 feet = toVec3(ag->npos);
        if (physics)
            if (auto floor = physics->staticFloorBelow(feet, kFloorAbove, kFloorBelow))
                feet.y = floor->y;
        t.setPosition(feet + Vec3::up() * a.baseOffset);
        Vec3 v{ag->vel[0], 0, ag->vel[2]};
        if (a.updateRotation && length(v) > 0.1f) {
            Quat want = Quat::lookRotation(v);
            Quat now = t.rotation();
            float d = std::fabs(now.x * want.x + now.y * want.y + now.z * want.z + now.w * want.w);
            float angle = 2.0f * std::acos(std::min(d, 1.0f)) * kRadToDeg;
            float maxTurn = a.angularSpeed * dt;
            t.setRotation(angle <= maxTurn ? want : slerp(now, want, maxTurn / angle));
        }
        s.written = t.position();
    }
}

std::optional<Vec3> NavWorld::samplePosition(Vec3 p, float maxDistance) const {
    if (!impl_->query) return std::nullopt;
    const float pos[3] = {p.x, p.y, p.z};
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    impl_->query->findNearestPoly(pos, ext, impl_->filter.get(), &ref, nearest);
    if (!ref) return std::nullopt;
    Vec3 n = toVec3(nearest);
    // The search box reaches further at its corners: with maxDistance 1, a point 0.9 off in both x
    // and z is found but lies 1.27 away.
    if (distance(n, p) > maxDistance) return std::nullopt;
    return n;
}

// Empty when there is no mesh, when either end is too far from it, or when no way joins them. The
// points start from the snapped position, not from the one given.
std::vector<Vec3> NavWorld::findPath(Vec3 from, Vec3 to) const {
    std::vector<Vec3> out;
    if (!impl_->query) return out;
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef ra = 0, rb = 0;
    float na[3], nb[3];
    impl_->query->findNearestPoly(a, kTargetExtents, impl_->filter.get(), &ra, na);
    impl_->query->findNearestPoly(b, kTargetExtents, impl_->filter.get(), &rb, nb);
    if (!ra || !rb) return out;
    constexpr int kMaxPolys = 1024, kMaxPoints = 256;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int npolys = 0;
    impl_->query->findPath(ra, rb, na, nb, impl_->filter.get(), polys.data(), &npolys, kMaxPolys);
    // Detour gives a partial path towards the goal when it cannot reach it or runs out of room, so
    // only a path ending in the goal's polygon counts.
    if (npolys == 0 || polys[static_cast<size_t>(npolys - 1)] != rb) return out;  // can't get there
    std::vector<float> pts(kMaxPoints * 3);
    int npts = 0;
    // Pulls the corridor of polygons tight into its corner points, stopping at kMaxPoints.
    impl_->query->findStraightPath(na, nb, polys.data(), npolys, pts.data(), nullptr, nullptr,
                                   &npts, kMaxPoints);
    for (int i = 0; i < npts; ++i)
        out.push_back(toVec3(&pts[static_cast<size_t>(i) * 3]));
    return out;
}

// Adds to what the lists already hold. Corners are not shared: each triangle brings three vertices
// of its own.
void NavWorld::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const dtNavMesh* mesh = impl_->mesh;
    if (!mesh) return;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        // getMaxTiles() counts slots, and one without a tile has no header.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& p = tile->polys[i];
            if (p.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& d = tile->detailMeshes[i];
            for (int j = 0; j < d.triCount; ++j) {
                // Four bytes per triangle: three corner numbers and the edge flags.
                const unsigned char* tri = &tile->detailTris[(d.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Numbers below vertCount are the polygon's own corners, the rest its extra
                    // detail vertices: with 4 corners, number 6 is detail vertex vertBase + 2.
                    const float* v =
                        tri[k] < p.vertCount
                            ? &tile->verts[p.verts[tri[k]] * 3]
                            : &tile->detailVerts[(d.vertBase + tri[k] - p.vertCount) * 3];
                    indices.push_back(static_cast<int>(vertices.size()));
                    vertices.push_back(toVec3(v));
                }
            }
        }
    }
}

}  // namespace engine
