#include "apps/cafe/driver/road_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"

namespace cafe {

using engine::Vec3;

namespace {

// How far apart two intervals are along one axis (negative: how much they overlap), and the
// middle of where they meet or of the gap between them.
float gapOf(float a0, float a1, float b0, float b1, float& middle) {
    float lo = std::max(a0, b0), hi = std::min(a1, b1);
    middle = (lo + hi) * 0.5f;
    return lo - hi;
}

float distanceToPiece(const RoadMap::Piece& p, Vec3 v) {
    float dx = std::max({p.x0 - v.x, 0.0f, v.x - p.x1});
    float dz = std::max({p.z0 - v.z, 0.0f, v.z - p.z1});
    return std::hypot(dx, dz);
}

float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

RoadMap RoadMap::of(const engine::World& world) {
    std::vector<Piece> pieces;
    for (engine::GameObject* o : world.findAllWithTag("Road")) {
        const engine::Transform& t = o->transform();
        Vec3 s = t.lossyScale();
        Piece p{1e9f, -1e9f, 1e9f, -1e9f};
        for (float cx : {-0.5f, 0.5f})
            for (float cz : {-0.5f, 0.5f}) {
                Vec3 c = t.position() + t.rotation() * Vec3{cx * s.x, 0, cz * s.z};
                p.x0 = std::min(p.x0, c.x);
                p.x1 = std::max(p.x1, c.x);
                p.z0 = std::min(p.z0, c.z);
                p.z1 = std::max(p.z1, c.z);
            }
        pieces.push_back(p);
    }
    return RoadMap(std::move(pieces));
}

RoadMap::RoadMap(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {
    for (size_t i = 0; i < pieces_.size(); ++i)
        for (size_t j = i + 1; j < pieces_.size(); ++j) {
            const Piece &a = pieces_[i], &b = pieces_[j];
            float mx = 0, mz = 0;
            float gx = gapOf(a.x0, a.x1, b.x0, b.x1, mx);
            float gz = gapOf(a.z0, a.z1, b.z0, b.z1, mz);
            // Side by side with an overlap to drive through, or crossing.
            if (gx <= kDrivewayGap && gz <= kDrivewayGap && (gx < -2.5f || gz < -2.5f))
                joints_.push_back({{mx, 0, mz}, static_cast<int>(i), static_cast<int>(j)});
        }
}

int RoadMap::nearestPiece(Vec3 p) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < pieces_.size(); ++i)
        if (float d = distanceToPiece(pieces_[i], p); d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    return best;
}

Vec3 RoadMap::inside(int piece, Vec3 p, float margin) const {
    const Piece& r = pieces_[static_cast<size_t>(piece)];
    float mx = std::min(margin, (r.x1 - r.x0) * 0.5f), mz = std::min(margin, (r.z1 - r.z0) * 0.5f);
    return {std::clamp(p.x, r.x0 + mx, r.x1 - mx), p.y, std::clamp(p.z, r.z0 + mz, r.z1 - mz)};
}

std::vector<Vec3> RoadMap::route(Vec3 from, Vec3 to) const {
    if (pieces_.empty()) return {from, to};
    int start = nearestPiece(from), goal = nearestPiece(to);
    // Points: 0 = on the road where the car comes on, 1 = where it leaves, then the joints.
    // Each point belongs to one or two pieces; two points are linked when they share one.
    struct Point {
        Vec3 at;
        int a, b;
    };
    std::vector<Point> points{{inside(start, from, 2.5f), start, start},
                              {inside(goal, to, 2.5f), goal, goal}};
    for (const Joint& j : joints_)
        points.push_back({j.at, j.a, j.b});
    auto shares = [](const Point& p, const Point& q) {
        return p.a == q.a || p.a == q.b || p.b == q.a || p.b == q.b;
    };
    size_t n = points.size();
    std::vector<float> cost(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    std::vector<bool> done(n, false);
    cost[0] = 0;
    for (size_t round = 0; round < n; ++round) {
        size_t u = n;
        for (size_t i = 0; i < n; ++i)
            if (!done[i] && cost[i] < std::numeric_limits<float>::max() &&
                (u == n || cost[i] < cost[u]))
                u = i;
        if (u == n) break;
        done[u] = true;
        for (size_t v = 0; v < n; ++v)
            if (!done[v] && shares(points[u], points[v])) {
                float c = cost[u] + flat(points[u].at, points[v].at);
                if (c < cost[v]) {
                    cost[v] = c;
                    prev[v] = static_cast<int>(u);
                }
            }
    }
    if (prev[1] < 0 && start != goal) return {from, to};  // the roads do not join up
    std::vector<int> chain;
    for (int i = 1; i >= 0; i = prev[static_cast<size_t>(i)]) {
        chain.push_back(i);
        if (i == 0) break;
    }
    std::reverse(chain.begin(), chain.end());
    // Through a joint from one piece into the next: come up to it inside the first and leave
    // it inside the second, so a leg never runs along a pavement.
    auto shared = [&](int i, int j) {
        const Point &p = points[static_cast<size_t>(i)], &q = points[static_cast<size_t>(j)];
        return p.a == q.a || p.a == q.b ? p.a : p.b;
    };
    std::vector<Vec3> out{from};
    for (size_t k = 0; k < chain.size(); ++k) {
        Vec3 at = points[static_cast<size_t>(chain[k])].at;
        if (k == 0 || k + 1 == chain.size()) {
            out.push_back(at);
            continue;
        }
        out.push_back(inside(shared(chain[k - 1], chain[k]), at, 2.5f));
        out.push_back(at);
        out.push_back(inside(shared(chain[k], chain[k + 1]), at, 2.5f));
    }
    out.push_back(to);
    // Drop points that lie on top of each other (already on the road, the goal on it).
    std::vector<Vec3> clean{out.front()};
    for (size_t i = 1; i < out.size(); ++i) {
        if (flat(out[i], clean.back()) > 1.0f)
            clean.push_back(out[i]);
        else if (i + 1 == out.size())
            clean.back() = out[i];
    }
    for (Vec3& p : clean)
        p.y = from.y;
    return clean;
}

}  // namespace cafe
