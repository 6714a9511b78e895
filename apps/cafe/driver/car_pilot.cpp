#include "apps/cafe/driver/car_pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/driver_input.h"
#include "apps/cafe/driver/move_run.h"
#include "apps/cafe/driver/road_map.h"
#include "apps/cafe/driver/world_query.h"
#include "apps/cafe/game_app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vehicle_controller.h"

namespace cafe {

using engine::GameObject;
using engine::headingDegrees;
using engine::Key;
using engine::signedDegrees;
using engine::Value;
using engine::Vec3;

namespace {

constexpr float kNear = 4.0f;       // metres from the object's foot: stopped "near" it
constexpr float kCruise = 32.0f;    // km/h on a straight road
constexpr float kCorner = 13.0f;    // km/h through a sharp turn
constexpr float kBraking = 2.5f;    // m/s² the pilot plans to slow down at
constexpr float kLookAhead = 3.0f;  // metres: a point this near counts as passed
constexpr float kProbe = 3.0f;      // metres from the car's middle to where it feels ahead

float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Keys as a driver's fingers hold them: a steady share of a digital key comes from pressing it
// in that share of the frames (the car eases its steering, so this reads as a partial turn).
class Pedal {
  public:
    Pedal(engine::Input& in, Key neg, Key pos) : in_(in), neg_(neg), pos_(pos) {}
    void set(float share) {
        acc_ += std::clamp(share, -1.0f, 1.0f);
        int press = 0;
        if (acc_ >= 0.5f) {
            press = 1;
            acc_ -= 1;
        } else if (acc_ <= -0.5f) {
            press = -1;
            acc_ += 1;
        }
        in_.setKey(neg_, press < 0);
        in_.setKey(pos_, press > 0);
    }
    void release() {
        in_.setKey(neg_, false);
        in_.setKey(pos_, false);
        acc_ = 0;
    }

  private:
    engine::Input& in_;
    Key neg_, pos_;
    float acc_ = 0;
};

class Drive {
  public:
    Drive(DriverContext& ctx, GameObject& car, GameObject& target, double timeout)
        : ctx_(ctx),
          w_(ctx.app.world()),
          car_(&car),
          target_(&target),
          clock_(ctx, timeout),
          steer_(inputOf(w_), Key::A, Key::D),
          throttle_(inputOf(w_), Key::S, Key::W),
          progress_(0.5f, 3.0) {}

    Value run();

  private:
    float remaining(Vec3 pos) const;
    bool blocked(float side) const;  // something just ahead (+1) or behind (-1)
    void steerTowards(Vec3 pos, float err, float left);
    void chooseGear(float err, float speed, double dt);
    void release() {
        steer_.release();
        throttle_.release();
        inputOf(w_).setKey(Key::Space, false);
    }
    Value answer(bool arrived, const std::string& why) {
        release();
        return moveAnswer(ctx_, arrived, clock_, car_ ? car_->transform().position() : Vec3{}, why);
    }

    DriverContext& ctx_;
    engine::World& w_;
    engine::Ref<GameObject> car_;
    engine::Ref<GameObject> target_;
    MoveClock clock_;
    Pedal steer_, throttle_;
    ProgressWatch progress_;
    ProgressWatch turning_{10.0f, 3.0};  // degrees off the way on
    bool reversing_ = false;
    double inGear_ = 0, stalled_ = 0;
    std::vector<Vec3> route_;
    size_t next_ = 1;
};

float Drive::remaining(Vec3 pos) const {
    float len = flat(pos, route_[next_]);
    for (size_t i = next_ + 1; i < route_.size(); ++i)
        len += flat(route_[i - 1], route_[i]);
    return len;
}

bool Drive::blocked(float side) const {
    const engine::Transform& t = car_->transform();
    Vec3 fwd = t.forward();
    Vec3 at = t.position() + Vec3{fwd.x, 0, fwd.z} * (side * kProbe) + Vec3{0, 0.9f, 0};
    for (engine::Collider* c :
         physicsOf(w_).overlapSphere(at, 0.7f, engine::kAllLayers, engine::QueryTriggers::Ignore))
        if (!c->gameObject().isChildOf(*car_)) return true;
    return false;
}

void Drive::steerTowards(Vec3 pos, float err, float left) {
    engine::Input& in = inputOf(w_);
    float speed = car_->getComponent<engine::VehicleController>()->ForwardSpeed();
    if (reversing_) {
        // Back up with the wheels turned the other way: the nose swings toward the point.
        steer_.set(err > 0 ? -1.0f : 1.0f);
        throttle_.set(speed > 1.0f || speed < -8.0f ? 0.0f : -1.0f);
        in.setKey(Key::Space, speed > 1.0f);
        return;
    }
    Vec3 aim = route_[next_];
    float want = kCruise;
    if (next_ + 1 < route_.size()) {
        float turn = std::fabs(signedDegrees(headingDegrees(route_[next_ + 1] - aim) -
                                             headingDegrees(aim - route_[next_ - 1])));
        float corner = turn > 40.0f ? kCorner : kCruise;
        want = std::min(want,
                        std::sqrt(corner * corner / 12.96f + 2 * kBraking * flat(pos, aim)) * 3.6f);
    }
    want =
        std::min(want, std::sqrt(2 * kBraking * std::max(0.0f, left - kNear * 0.5f)) * 3.6f + 3.0f);
    if (std::fabs(err) > 50.0f) want = std::min(want, 10.0f);
    steer_.set(err / 30.0f);
    float v = std::max(speed, 0.0f);
    throttle_.set(v < want - 1.0f ? 1.0f : v < want + 1.0f ? 0.3f : 0.0f);
    in.setKey(Key::Space, v > want + 4.0f);
}

// Forwards, or backing up: to turn toward a point behind, out of a nose-in stop, or away
// from something just ahead; and forwards again once the nose points the way or the space
// behind runs out.
void Drive::chooseGear(float err, float speed, double dt) {
    inGear_ += dt;
    stalled_ = std::fabs(speed) < 1.0f ? stalled_ + dt : 0;
    if (!reversing_) {
        bool wantBack = std::fabs(err) > 100.0f || blocked(1) || stalled_ > 1.0;
        if (wantBack && !blocked(-1) && inGear_ > 0.5) {
            reversing_ = true;
            inGear_ = stalled_ = 0;
        }
    } else if ((std::fabs(err) < 45.0f && inGear_ > 0.8) || inGear_ > 3.0 || blocked(-1) ||
               stalled_ > 0.7) {
        reversing_ = false;
        inGear_ = stalled_ = 0;
    }
}

Value Drive::run() {
    Vec3 goal = target_->transform().position();
    if (auto floor = floorUnder(physicsOf(w_), goal, 0.6f, 3.0f)) goal.y = *floor;
    route_ = RoadMap::of(w_).route(car_->transform().position(), goal);
    progress_.restart(remaining(car_->transform().position()));
    turning_.restart(180);
    while (true) {
        auto* vc = car_ ? car_->getComponent<engine::VehicleController>() : nullptr;
        if (!vc || !vc->isActiveAndEnabled())
            return answer(false, "the player is no longer driving this car");
        if (clock_.timedOut()) return answer(false, "the time ran out");
        const engine::Transform& t = car_->transform();
        Vec3 pos = t.position();
        if (t.up().y < 0.3f) return answer(false, "the car is on its side or its roof");
        while (next_ + 1 < route_.size() && flat(pos, route_[next_]) < kLookAhead)
            ++next_;
        float left = remaining(pos);
        float err =
            signedDegrees(headingDegrees(route_[next_] - pos) - headingDegrees(t.forward()));
        if (flat(pos, goal) < kNear) {
            // There: brake to a stop.
            steer_.set(0);
            throttle_.set(0);
            inputOf(w_).setKey(Key::Space, true);
            if (vc->CurrentSpeed() < 0.5f) return answer(true, "");
        } else {
            steerTowards(pos, err, left);
        }
        double before = clock_.seconds();
        if (!clock_.frame()) return answer(false, "the game ended");
        if (!car_) return answer(false, "the car is gone");
        double dt = clock_.seconds() - before;
        chooseGear(err, vc->ForwardSpeed(), dt);
        // Getting nearer, or turning toward the way on: both are progress.
        bool nearer = progress_.update(remaining(car_->transform().position()), dt);
        bool turning = turning_.update(std::fabs(err), dt);
        if (!nearer && !turning && flat(car_->transform().position(), goal) >= kNear)
            return answer(false, "no progress for 3 s (something is in the way)");
    }
}

}  // namespace

Value driveTo(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    double timeout = timeoutMember(in);
    GameObject* car = drivenCar(w);
    if (!car) throw CommandError("the player is not driving: get into a car first");
    GameObject* target = targetOf(w, in);
    Drive drive(ctx, *car, *target, timeout);
    return drive.run();
}

}  // namespace cafe
