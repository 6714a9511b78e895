#include "apps/cafe/driver/car_pilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/driver_input.h"
#include "apps/cafe/driver/move_run.h"
#include "apps/cafe/driver/road_map.h"
#include "apps/cafe/driver/world_query.h"
#include "apps/cafe/game_app.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/vehicle_controller.h"

namespace cafe {

using engine::GameObject;
using engine::Key;
using engine::Value;
using engine::Vec3;

namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kNear = 4.0f;       // metres from the object's foot: stopped "near" it
constexpr float kCruise = 32.0f;    // km/h on a straight road
constexpr float kCorner = 13.0f;    // km/h through a sharp turn
constexpr float kBraking = 2.5f;    // m/s² the pilot plans to slow down at
constexpr float kLookAhead = 5.0f;  // metres: a point this near counts as passed

float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float yawOf(Vec3 v) {
    return std::atan2(v.x, v.z) * kRadToDeg;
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
    std::vector<Vec3> route_;
    size_t next_ = 1;
};

float Drive::remaining(Vec3 pos) const {
    float len = flat(pos, route_[next_]);
    for (size_t i = next_ + 1; i < route_.size(); ++i)
        len += flat(route_[i - 1], route_[i]);
    return len;
}

Value Drive::run() {
    Vec3 goal = target_->transform().position();
    if (auto floor = floorUnder(physicsOf(w_), goal, 0.6f, 3.0f)) goal.y = *floor;
    route_ = RoadMap::of(w_).route(car_->transform().position(), goal);
    progress_.restart(remaining(car_->transform().position()));
    bool reversing = false;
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
        float speed = vc->ForwardSpeed();
        engine::Input& in = inputOf(w_);
        if (flat(pos, goal) < kNear) {
            // There: brake to a stop.
            steer_.set(0);
            throttle_.set(0);
            in.setKey(Key::Space, true);
            if (vc->CurrentSpeed() < 0.5f) return answer(true, "");
        } else {
            Vec3 aim = route_[next_];
            float err = wrapDegrees(yawOf(aim - pos) - yawOf(t.forward()));
            // A point behind: back up turning the other way, then go on forwards.
            if (std::fabs(err) > 115.0f && flat(pos, aim) < 20.0f) reversing = true;
            if (std::fabs(err) < 60.0f) reversing = false;
            float want = kCruise;
            if (next_ + 1 < route_.size()) {
                float turn = std::fabs(
                    wrapDegrees(yawOf(route_[next_ + 1] - aim) - yawOf(aim - route_[next_ - 1])));
                float corner = turn > 40.0f ? kCorner : kCruise;
                float d = flat(pos, aim);
                want =
                    std::min(want, std::sqrt(corner * corner / 12.96f + 2 * kBraking * d) * 3.6f);
            }
            want = std::min(
                want, std::sqrt(2 * kBraking * std::max(0.0f, left - kNear * 0.5f)) * 3.6f + 3.0f);
            if (std::fabs(err) > 50.0f) want = std::min(want, 10.0f);
            if (reversing) {
                steer_.set(err > 0 ? -1.0f : 1.0f);
                bool fast = speed < -8.0f;
                throttle_.set(speed > 1.0f || fast ? 0.0f : -1.0f);
                in.setKey(Key::Space, speed > 1.0f);
            } else {
                steer_.set(err / 30.0f);
                float v = std::max(speed, 0.0f);
                throttle_.set(v < want - 1.0f ? 1.0f : v < want + 1.0f ? 0.3f : 0.0f);
                in.setKey(Key::Space, v > want + 4.0f);
            }
        }
        double before = clock_.seconds();
        if (!clock_.frame()) return answer(false, "the game ended");
        if (car_ &&
            !progress_.update(remaining(car_->transform().position()), clock_.seconds() - before) &&
            flat(car_->transform().position(), goal) >= kNear)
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
