#pragma once
// Watches the café's customers, for the door-flow figure: how long at most a customer went
// without getting nearer its next point along the shortest walk there (a stall), how many
// points each one reached, and how far its feet ever were from the floor under them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/cafe/customer_wandering.h"

namespace testing_support {

class CustomerFlow {
  public:
    // Progress is a new best length of the walk to the point, by at least this much.
    static constexpr float kProgress = 0.05f;
    // The walk is measured this often (game seconds): finding it costs more than a frame.
    static constexpr double kEvery = 0.1;
    // A wait longer than this (game seconds) is counted, to see how often the crowd holds up.
    static constexpr double kLongWait = 1.0;

    struct Walker {
        engine::Ref<engine::GameObject> object;
        int index = -1;
        float best = std::numeric_limits<float>::infinity();
        double since = 0;  // game time of the last progress
        int reached = 0;   // points reached
        double worstStall = 0;
        double worstEnd = 0;  // when the worst stall ended (or was last seen)
        engine::Vec3 worstAt;
    };

    // The active customers of the world now.
    explicit CustomerFlow(engine::World& world) : world_(world) {
        for (auto* w : world.findComponents<game::CustomerWandering>())
            walkers_.push_back({engine::Ref<engine::GameObject>(&w->gameObject())});
    }

    // After each frame, with the game time it took.
    void sample(double dt) {
        now_ += dt;
        if (now_ < next_) return;
        next_ = now_ + kEvery;
        auto* physics = world_.get<engine::PhysicsWorld>();
        auto* nav = world_.get<engine::NavWorld>();
        for (Walker& k : walkers_) {
            engine::GameObject* o = k.object.get();
            if (!o || !o->activeInHierarchy()) continue;
            auto* w = o->getComponent<game::CustomerWandering>();
            auto* a = o->getComponent<engine::NavMeshAgent>();
            if (!w || !a) continue;
            float left = walk(nav, o->transform().position(), a->destination());
            if (w->currentWaypoint != k.index) {
                if (k.index >= 0) ++k.reached;
                k.index = w->currentWaypoint;
                k.best = left;
                k.since = now_;
            } else if (left < k.best - kProgress) {
                if (now_ - k.since > kLongWait) ++longWaits_;
                k.best = left;
                k.since = now_;
            }
            if (now_ - k.since > k.worstStall) {
                k.worstStall = now_ - k.since;
                k.worstEnd = now_;
                k.worstAt = o->transform().position();
            }
            if (physics) feet(*physics, o->transform().position());
        }
    }

    double worstStall() const {
        double w = 0;
        for (const Walker& k : walkers_)
            w = std::max(w, k.worstStall);
        return w;
    }
    const Walker* worstWalker() const {
        const Walker* out = nullptr;
        for (const Walker& k : walkers_)
            if (!out || k.worstStall > out->worstStall) out = &k;
        return out;
    }
    int fewestReached() const {
        int n = std::numeric_limits<int>::max();
        for (const Walker& k : walkers_)
            n = std::min(n, k.reached);
        return walkers_.empty() ? 0 : n;
    }
    // How many times a customer waited longer than kLongWait before getting nearer again.
    int longWaits() const { return longWaits_; }
    // The largest gap between a customer's feet and the solid floor under them.
    float worstFeet() const { return worstFeet_; }
    const std::vector<Walker>& walkers() const { return walkers_; }

  private:
    static float walk(const engine::NavWorld* nav, engine::Vec3 from, engine::Vec3 to) {
        if (!nav) return engine::distance(from, to);
        auto corners = nav->findPath(from, to);
        float sum = 0;
        for (size_t i = 1; i < corners.size(); ++i)
            sum += engine::distance(corners[i - 1], corners[i]);
        return corners.empty() ? std::numeric_limits<float>::infinity() : sum;
    }

    void feet(engine::PhysicsWorld& physics, engine::Vec3 p) {
        // The floor is the first static solid below the knees (the customer's own capsule
        // and those of others are bodies).
        for (const auto& hit :
             physics.raycastAll(p + engine::Vec3{0, 0.5f, 0}, {0, -1, 0}, 2.0f, engine::kAllLayers,
                                engine::QueryTriggers::Ignore)) {
            if (hit.rigidbody) continue;
            worstFeet_ = std::max(worstFeet_, std::fabs(p.y - hit.point.y));
            return;
        }
    }

    engine::World& world_;
    std::vector<Walker> walkers_;
    double now_ = 0, next_ = 0;
    float worstFeet_ = 0;
    int longWaits_ = 0;
};

}  // namespace testing_support
