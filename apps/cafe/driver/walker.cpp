#include "apps/cafe/driver/walker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/driver_input.h"
#include "apps/cafe/driver/move_run.h"
#include "apps/cafe/driver/world_query.h"
#include "apps/cafe/game_app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui_system.h"
#include "game/gameplay/look_ray.h"

namespace cafe {

using engine::GameObject;
using engine::headingDegrees;
using engine::signedDegrees;
using engine::Value;
using engine::Vec2;
using engine::Vec3;

namespace {

using engine::kRadToDeg;

float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float pathLength(Vec3 from, const std::vector<Vec3>& corners, size_t next) {
    float len = 0;
    Vec3 at = from;
    for (size_t i = next; i < corners.size(); ++i) {
        len += flatDistance(at, corners[i]);
        at = corners[i];
    }
    return len;
}

// Degrees below the horizon (positive looks down, as the head's pitch counts).
float pitchOf(Vec3 v) {
    float len = engine::length(v);
    return len > 0 ? std::asin(std::clamp(-v.y / len, -1.0f, 1.0f)) * kRadToDeg : 0;
}

// Where the character should stand and what it should look at.
struct Goal {
    Vec3 stand;
    std::optional<Vec3> aim;  // empty: the object is a place, not a thing to look at
    std::vector<Vec3> path;
};

// Places within reach of the thing from where the interaction ray, as the game casts it from
// the eye, hits it, and to which the navigation mesh leads; the one with the shortest walk.
std::optional<Goal> standingPlace(engine::World& w, GameObject& walker, GameObject& target,
                                  Vec3 aim, float eyeHeight, const std::vector<Vec3>& tried) {
    engine::PhysicsWorld& pw = physicsOf(w);
    auto* nav = w.get<engine::NavWorld>();
    if (!nav) return std::nullopt;
    pw.syncTransforms();
    Vec3 from = walker.transform().position();
    std::optional<Goal> best;
    float bestLength = 1e30f;
    for (float dist : {1.6f, 2.2f, 1.1f, 2.8f}) {
        for (int k = 0; k < 24; ++k) {
            float a = static_cast<float>(k) * std::numbers::pi_v<float> / 12.0f;
            Vec3 feet{aim.x + std::sin(a) * dist, aim.y, aim.z + std::cos(a) * dist};
            auto floor = floorUnder(pw, feet, 0.5f, aim.y + 2.0f);
            if (!floor) continue;
            feet.y = *floor;
            if (std::any_of(tried.begin(), tried.end(),
                            [&](Vec3 t) { return flatDistance(t, feet) < 0.3f; }))
                continue;
            Vec3 eye{feet.x, feet.y + eyeHeight, feet.z};
            Vec3 toAim = aim - eye;
            if (engine::length(toAim) > game::kReach - 0.3f || !capsuleFits(pw, feet, walker))
                continue;
            auto hit = pw.raycast(eye, toAim, game::kReach, engine::kAllLayers);
            if (!hit || hit->object != &target) continue;
            auto onMesh = nav->samplePosition(feet, 0.6f);
            if (!onMesh || flatDistance(*onMesh, feet) > 0.3f) continue;
            std::vector<Vec3> path = nav->findPath(from, feet);
            if (path.empty() || flatDistance(path.back(), feet) > 0.35f) continue;
            // Near places first: a walk a little longer beats standing at arm's end.
            float length = pathLength(from, path, 0) + (dist - 1.6f) * 0.5f;
            if (length < bestLength) {
                bestLength = length;
                best = Goal{feet, aim, std::move(path)};
            }
        }
    }
    return best;
}

// The on-screen controls a walking player's thumbs use, found where they are drawn now.
struct Thumbs {
    engine::TouchStick* stick = nullptr;
    engine::TouchLookArea* look = nullptr;
    Vec2 stickCenter;
    float stickReach = 0;  // pixels for a full push
    Vec2 lookSpot;         // a point where a finger lands on the look area itself
    float lookPixelScale = 1;
};

bool takes(engine::UiSystem& ui, Vec2 p, const engine::Component* c) {
    return ui.raycast(p).handler == c;
}

std::optional<Thumbs> findThumbs(engine::World& w) {
    auto* ui = w.get<engine::UiSystem>();
    if (!ui) return std::nullopt;
    ui->layout();
    Thumbs t;
    for (auto* s : w.findComponents<engine::TouchStick>())
        if (s->isActiveAndEnabled() && engine::isShownOnCanvas(s->gameObject())) t.stick = s;
    for (auto* l : w.findComponents<engine::TouchLookArea>())
        if (l->isActiveAndEnabled() && engine::isShownOnCanvas(l->gameObject())) t.look = l;
    if (!t.stick || !t.look) return std::nullopt;
    auto* srt = t.stick->gameObject().getComponent<engine::RectTransform>();
    auto* lrt = t.look->gameObject().getComponent<engine::RectTransform>();
    if (!srt || !lrt) return std::nullopt;
    t.stickCenter = srt->screenRect().center();
    t.stickReach = t.stick->radius * (srt->pixelScale() > 0 ? srt->pixelScale() : 1);
    t.lookPixelScale = lrt->pixelScale() > 0 ? lrt->pixelScale() : 1;
    if (!takes(*ui, t.stickCenter, t.stick)) return std::nullopt;
    // A free spot on the look area, from its middle outwards (buttons may lie over parts).
    engine::Rect r = lrt->screenRect();
    for (int ring = 0; ring < 5; ++ring)
        for (int k = 0; k < 8; ++k) {
            float a = static_cast<float>(k) * std::numbers::pi_v<float> / 4.0f;
            Vec2 p{r.center().x + std::cos(a) * r.width * 0.08f * static_cast<float>(ring),
                   r.center().y + std::sin(a) * r.height * 0.08f * static_cast<float>(ring)};
            if (takes(*ui, p, t.look)) {
                t.lookSpot = p;
                return t;
            }
        }
    return std::nullopt;
}

class Walk {
  public:
    Walk(DriverContext& ctx, GameObject& walker, GameObject& target, double timeout)
        : ctx_(ctx),
          w_(ctx.app.world()),
          walker_(&walker),
          target_(&target),
          clock_(ctx, timeout),
          stick_(inputOf(w_), kWalkFingerBase),
          look_{Finger(inputOf(w_), kWalkFingerBase + 1),
                Finger(inputOf(w_), kWalkFingerBase + 2)} {}

    Value run();

  private:
    bool plan();
    void replan();
    bool walkFrame(const Thumbs& t);  // true once standing at the goal
    void turnHead(const Thumbs& t, float yawError, float pitchError);
    bool facingTarget();
    bool freeAhead(Vec3 pos, Vec3 dir);
    Vec3 aroundObstacles(Vec3 pos, Vec3 dir);
    Vec3 eye() const;
    Finger& lookFinger() { return look_[lookIndex_]; }
    void liftAll() {
        stick_.lift();
        for (Finger& f : look_)
            f.lift();
    }
    Value answer(bool arrived, const std::string& why);

    DriverContext& ctx_;
    engine::World& w_;
    engine::Ref<GameObject> walker_;
    engine::Ref<GameObject> target_;
    MoveClock clock_;
    Finger stick_;
    Finger look_[2];
    size_t lookIndex_ = 0;
    Goal goal_;
    size_t next_ = 1;  // the path corner walked to
    ProgressWatch progress_;
    Vec3 last_;
    int side_ = 0;             // the way round an obstacle being walked along (+1 right)
    float sideBest_ = 0;       // the walk left when it last got nearer going round
    double sideTime_ = 0;      // how long it has gone round without getting nearer
    std::vector<Vec3> tried_;  // places from where the ray did not reach the thing after all
};

Vec3 Walk::eye() const {
    if (engine::Camera* cam = engine::Camera::main(w_)) return cam->transform().position();
    return walker_->transform().position() + Vec3{0, 1.6f, 0};
}

bool Walk::plan() {
    GameObject& walker = *walker_;
    Vec3 from = walker.transform().position();
    float eyeHeight = eye().y - from.y;
    // A volume (a garbage piece, a door zone) is walked into; a solid thing is looked at.
    if (auto aim = aimPoint(*target_, true)) {
        auto g = standingPlace(w_, walker, *target_, *aim, eyeHeight, tried_);
        if (!g) return false;
        goal_ = std::move(*g);
    } else {
        // A place: stand on it.
        auto* nav = w_.get<engine::NavWorld>();
        Vec3 p = target_->transform().position();
        if (auto floor = floorUnder(physicsOf(w_), p, 0.6f, 3.0f)) p.y = *floor;
        goal_ = Goal{p, std::nullopt, nav ? nav->findPath(from, p) : std::vector<Vec3>{}};
        if (goal_.path.empty()) return false;
    }
    next_ = 1;
    progress_.restart(pathLength(from, goal_.path, next_));
    return true;
}

void Walk::replan() {
    auto* nav = w_.get<engine::NavWorld>();
    Vec3 from = walker_->transform().position();
    std::vector<Vec3> path = nav ? nav->findPath(from, goal_.stand) : std::vector<Vec3>{};
    if (!path.empty()) {
        goal_.path = std::move(path);
        next_ = 1;
    }
    progress_.restart(pathLength(from, goal_.path, next_));
}

void Walk::turnHead(const Thumbs& t, float yawError, float pitchError) {
    auto* fpc = walker_->getComponent<engine::FirstPersonController>();
    float sens = t.look->sensitivity * (fpc ? fpc->lookSensitivity : 1.0f);
    if (sens <= 0) return;
    // Half the way each frame, as a thumb eases onto a point; the head follows a frame late.
    float yaw = std::clamp(yawError * 0.5f, -9.0f, 9.0f);
    float pitch = std::clamp(pitchError * 0.5f, -6.0f, 6.0f);
    Vec2 drag{yaw / sens * t.lookPixelScale, pitch / sens * t.lookPixelScale};
    Finger& f = lookFinger();
    if (!f.isDown()) {
        f.press(t.lookSpot);
        return;
    }
    if (!f.canMove()) return;
    Vec2 to = f.at() + drag;
    Vec2 screen = inputOf(w_).screenSize();
    if (to.x < 2 || to.y < 2 || to.x > screen.x - 2 || to.y > screen.y - 2 ||
        (to - t.lookSpot).length() > screen.y * 0.3f) {
        // Out of room: lift the thumb and put it down again on the area, as players do.
        f.lift();
        lookIndex_ = 1 - lookIndex_;
        lookFinger().press(t.lookSpot);
        return;
    }
    f.moveTo(to);
}

bool Walk::walkFrame(const Thumbs& t) {
    Vec3 pos = walker_->transform().position();
    while (next_ + 1 < goal_.path.size() && flatDistance(pos, goal_.path[next_]) < 0.35f)
        ++next_;
    if (next_ >= goal_.path.size()) next_ = goal_.path.size() - 1;
    float toGoal = flatDistance(pos, goal_.stand);
    if (toGoal < 0.08f || (!goal_.aim && toGoal < 0.4f)) return true;
    Vec3 corner = next_ < goal_.path.size() ? goal_.path[next_] : goal_.stand;
    if (next_ + 1 >= goal_.path.size()) corner = goal_.stand;
    Vec3 dir{corner.x - pos.x, 0, corner.z - pos.z};
    float len = engine::length(dir);
    if (len > 1e-4f) dir = dir * (1.0f / len);
    dir = aroundObstacles(pos, dir);
    // Slow down for the last stretch so as to stop on the place, not beyond it.
    float push = next_ + 1 >= goal_.path.size() ? std::clamp(toGoal / 1.2f, 0.1f, 1.0f) : 1.0f;
    GameObject* head = walker_->child(0);
    Vec3 fwd = head ? head->transform().forward() : walker_->transform().forward();
    Vec3 flatFwd = engine::normalize(Vec3{fwd.x, 0, fwd.z});
    Vec3 right{flatFwd.z, 0, -flatFwd.x};
    Vec2 s{engine::dot(dir, right) * push, engine::dot(dir, flatFwd) * push};
    if (!stick_.isDown())
        stick_.press(t.stickCenter);
    else
        stick_.moveTo({t.stickCenter.x + s.x * t.stickReach, t.stickCenter.y - s.y * t.stickReach});
    // Look where the feet go, level with the horizon.
    turnHead(t, signedDegrees(headingDegrees(dir) - headingDegrees(fwd)), -pitchOf(fwd));
    return false;
}

bool Walk::freeAhead(Vec3 pos, Vec3 dir) {
    engine::PhysicsWorld& pw = physicsOf(w_);
    Vec3 at = pos + dir * 0.45f;
    for (float h : {0.5f, 1.0f, 1.5f})
        for (engine::Collider* c : pw.overlapSphere(
                 {at.x, at.y + h, at.z}, 0.33f, engine::kAllLayers, engine::QueryTriggers::Ignore))
            if (!c->gameObject().isChildOf(*walker_)) return false;
    return true;
}

// The mesh leaves out things that move (an open door): a player who meets one walks along
// it, keeping to the side that first came free, until the way ahead is clear again.
Vec3 Walk::aroundObstacles(Vec3 pos, Vec3 dir) {
    if (freeAhead(pos, dir)) {
        side_ = 0;
        return dir;
    }
    auto turned = [&](int side, int k) {
        float a = static_cast<float>(side * k) * 20.0f / kRadToDeg, c = std::cos(a),
              s = std::sin(a);
        return Vec3{dir.x * c + dir.z * s, 0, -dir.x * s + dir.z * c};
    };
    auto firstFree = [&](int side) {
        for (int k = 1; k <= 8; ++k)
            if (freeAhead(pos, turned(side, k))) return k;
        return 99;
    };
    float left = pathLength(pos, goal_.path, next_);
    if (side_ == 0) {
        // The side that opens up sooner.
        side_ = firstFree(1) <= firstFree(-1) ? 1 : -1;
        sideBest_ = left;
        sideTime_ = 0;
    } else if (left < sideBest_ - 0.3f) {
        sideBest_ = left;
        sideTime_ = 0;
    } else if ((sideTime_ += w_.time().deltaTime()) > 1.2) {
        // Walking along it gets no nearer (a corner): try the other way round.
        side_ = -side_;
        sideTime_ = 0;
    }
    int k = firstFree(side_);
    return k <= 8 ? turned(side_, k) : dir;
}

bool Walk::facingTarget() {
    auto seen = game::castLookRay(w_);
    return seen && seen->object == target_.get();
}

Value Walk::answer(bool arrived, const std::string& why) {
    // The thumbs come off, and the controls notice in one more frame (the stick springs back).
    bool lifted = stick_.isDown() || look_[0].isDown() || look_[1].isDown();
    liftAll();
    if (lifted && walker_ && walker_->activeInHierarchy()) clock_.frame();
    Vec3 at = walker_ ? walker_->transform().position() : Vec3{};
    return moveAnswer(ctx_, arrived, clock_, at, why);
}

Value Walk::run() {
    if (!plan())
        return answer(false, "the navigation mesh leads to no place within reach of '" +
                                 target_->path() + "' from where it can be seen");
    last_ = walker_->transform().position();
    enum class Phase { Walking, Turning } phase = Phase::Walking;
    double turning = 0;
    while (true) {
        if (!walker_ || !walker_->activeInHierarchy())
            return answer(false,
                          "the walking character left the world (a sequence or a panel "
                          "took over)");
        if (!target_ || !target_->activeInHierarchy())
            return answer(false, "'" + std::string(target_ ? target_->path() : "the target") +
                                     "' was switched off");
        if (clock_.timedOut()) return answer(false, "the time ran out");
        auto* fpc = walker_->getComponent<engine::FirstPersonController>();
        auto* cc = walker_->getComponent<engine::CharacterController>();
        std::optional<Thumbs> thumbs;
        bool controls = fpc && fpc->isActiveAndEnabled() && (!cc || cc->isActiveAndEnabled());
        if (controls) thumbs = findThumbs(w_);
        Vec3 pos = walker_->transform().position();
        if (flatDistance(pos, last_) > 1.5f) {
            // Placed elsewhere (a door zone led into or out of a building): plan again.
            liftAll();
            replan();
            phase = Phase::Walking;
        }
        last_ = pos;
        double before = clock_.seconds();
        if (!thumbs) {
            // The controls are away (a fade, a panel): a player waits.
            liftAll();
        } else if (phase == Phase::Walking) {
            if (walkFrame(*thumbs)) {
                stick_.lift();
                phase = Phase::Turning;
                if (!goal_.aim) return answer(true, "");
            }
        } else {
            Vec3 to = *goal_.aim - eye();
            GameObject* head = walker_->child(0);
            Vec3 fwd = head ? head->transform().forward() : walker_->transform().forward();
            float yawErr = signedDegrees(headingDegrees(to) - headingDegrees(fwd));
            float pitchErr = pitchOf(to) - pitchOf(fwd);
            bool aimed = std::fabs(yawErr) < 1.5f && std::fabs(pitchErr) < 1.5f;
            if (aimed && facingTarget()) return answer(true, "");
            if (aimed && std::fabs(yawErr) < 0.05f && std::fabs(pitchErr) < 0.05f) {
                // Something else is in the line of sight from here: try the next place.
                tried_.push_back(goal_.stand);
                if (tried_.size() > 4 || !plan())
                    return answer(false, "'" + target_->path() +
                                             "' is hidden behind something from every place tried");
                phase = Phase::Walking;
                turning = 0;
            }
            turnHead(*thumbs, yawErr, pitchErr);
        }
        if (!clock_.frame()) return answer(false, "the game ended");
        stick_.frameDone();
        for (Finger& f : look_)
            f.frameDone();
        double played = thumbs ? clock_.seconds() - before : 0;
        if (phase == Phase::Walking) {
            Vec3 now = walker_ ? walker_->transform().position() : pos;
            if (!progress_.update(pathLength(now, goal_.path, next_), played))
                return answer(false, "no progress for 3 s (something is in the way)");
        } else if ((turning += played) > 3.0) {
            return answer(false, "could not turn to see '" + target_->path() + "'");
        }
    }
}

}  // namespace

Value walkTo(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    double timeout = timeoutMember(in);
    if (drivenCar(w)) throw CommandError("the player is driving: get out of the car first");
    GameObject* walker = walkingCharacter(w);
    if (!walker)
        throw CommandError(
            "the walking character is not in the world now (an opening or closing sequence "
            "plays, or a panel holds the controls)");
    GameObject* target = targetOf(w, in);
    if (!w.get<engine::NavWorld>() || !w.get<engine::NavWorld>()->hasMesh())
        throw CommandError("this scene has no navigation mesh to plan a walk on");
    Walk walk(ctx, *walker, *target, timeout);
    return walk.run();
}

}  // namespace cafe
