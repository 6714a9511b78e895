// The driver's commands for the 3D world: goto (walk or drive to a thing), look (stand within
// reach of a thing and aim at it), interact (press the interact button) and touch (a finger
// on the screen where a thing is seen, or at a point).
//
// goto and look move the player the way walking would end: feet on the floor under the
// target, the held broom carried along; the physics world sees the move at its next step
// (triggers report then). look only picks places where the walking capsule fits and from
// where the interaction ray, cast as the game casts it, hits the thing.
#include <cmath>
#include <numbers>

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/inspect.h"
#include "apps/cafe/driver/world_query.h"
#include "apps/cafe/game_app.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/first_person_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/touch_controls.h"
#include "game/gameplay/look_ray.h"

namespace cafe {

using engine::Value;
using engine::Vec3;

namespace {

// How far from a thing goto looks for a place to stand when the thing's own spot is taken.
constexpr float kStandingReach = 3.0f;

void stopBody(engine::GameObject& car) {
    if (auto* rb = car.getComponent<engine::Rigidbody>()) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
}

Value gotoCommand(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::PhysicsWorld& pw = physicsOf(w);
    engine::GameObject* target = targetOf(w, in);
    engine::GameObject* car = drivenCar(w);
    engine::GameObject* mover = car ? car : walkingCharacter(w);
    if (!mover)
        throw CommandError(
            "the player is not in the world now (an opening or closing sequence "
            "plays, or a panel holds the controls)");
    Vec3 p = target->transform().position();
    if (car) {
        // Wheels on the floor under the target, as driving there would leave them.
        auto floor = floorUnder(pw, p, 0.6f, 3.0f);
        if (!floor)
            throw CommandError("there is no floor under '" + target->path() +
                               "' to drive to (nothing solid within 3 units below it)");
        p.y = *floor + 0.05f;
        stopBody(*car);
    } else {
        if (!floorUnder(pw, p, 0.6f, 3.0f))
            throw CommandError("there is no floor under '" + target->path() +
                               "' to walk to (nothing solid within 3 units below it)");
        // Feet on the floor at the target, or the nearest place a walker can stand (never on
        // the furniture a thing stands on or in).
        auto spot = standingSpotNear(w, p, kStandingReach, *mover);
        if (!spot)
            throw CommandError("there is no place to stand within " +
                               std::to_string(static_cast<int>(kStandingReach)) + " units of '" +
                               target->path() + "'");
        p = *spot;
    }
    mover->transform().setPosition(p);
    Value out = Value::object();
    out.set("mover", mover->path());
    out.set("position", vec3Value(p));
    return out;
}

Value lookCommand(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    engine::PhysicsWorld& pw = physicsOf(w);
    if (drivenCar(w)) throw CommandError("the player is driving: get out of the car first");
    engine::GameObject* walker = walkingCharacter(w);
    if (!walker)
        throw CommandError(
            "the walking character is not in the world now (an opening or "
            "closing sequence plays, or a panel holds the controls)");
    engine::GameObject* head = walker->child(0);
    engine::Camera* cam = engine::Camera::main(w);
    if (!head || !cam || !cam->gameObject().isChildOf(*walker))
        throw CommandError("the walking character has no head with the main camera");
    engine::GameObject* target = targetOf(w, in);
    auto aim = aimPoint(*target);
    if (!aim)
        throw CommandError("nothing of '" + target->path() +
                           "' can be hit: it has no collider switched on");
    Vec3 eyeOffset = cam->transform().position() - walker->transform().position();
    Vec3 from = walker->transform().position();
    float startAngle = std::atan2(from.x - aim->x, from.z - aim->z);
    pw.syncTransforms();
    // Rings around the thing, starting on the side the player comes from.
    for (float dist : {1.6f, 2.2f, 1.1f, 2.8f}) {
        for (int k = 0; k < 24; ++k) {
            float turn = static_cast<float>((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
            float a = startAngle + turn * static_cast<float>(std::numbers::pi) / 12.0f;
            Vec3 feet{aim->x + std::sin(a) * dist, aim->y, aim->z + std::cos(a) * dist};
            auto floor = floorUnder(pw, feet, 0.5f, aim->y + 2.0f);
            if (!floor) continue;
            feet.y = *floor;
            Vec3 eye = feet + eyeOffset;
            Vec3 toAim = *aim - eye;
            if (engine::length(toAim) > game::kReach - 0.2f || !walkerCanStand(w, feet, *walker))
                continue;
            auto hit = pw.raycast(eye, toAim, game::kReach, engine::kAllLayers);
            if (!hit || hit->object != target) continue;
            walker->transform().setPosition(feet);
            head->transform().setRotation(engine::Quat::lookRotation(toAim));
            pw.syncTransforms();
            auto seen = game::castLookRay(w);
            if (!seen || seen->object != target) continue;
            Value out = Value::object();
            out.set("position", vec3Value(feet));
            out.set("distance", engine::floatValue(engine::length(toAim)));
            out.set("hit", target->path());
            return out;
        }
    }
    throw CommandError("found no free place within reach of '" + target->path() +
                       "' from where the interaction ray hits it");
}

Value interactCommand(DriverContext& ctx, const Value&) {
    engine::World& w = ctx.app.world();
    auto* es = w.get<engine::EventSystem>();
    if (!es) throw CommandError("there is no UI event system");
    Value f = Value::object();
    f.set("field", "UIManager.InteractButton");
    engine::GameObject* button = objectFromInput(w, f, ObjectKind::Ui);
    // Pressed like a finger would: a hidden button takes nothing (and the touch goes to
    // whatever lies under it).
    std::string hit;
    if (engine::isShownOnCanvas(*button)) hit = es->tap(es->screenCenterOf(*button));
    Value out = Value::object();
    out.set("hit", hit.empty() ? Value() : Value(hit));
    auto seen = game::castLookRay(w);
    out.set("looking", seen ? Value(seen->object->path()) : Value());
    return out;
}

Value touchCommand(DriverContext& ctx, const Value& in) {
    engine::World& w = ctx.app.world();
    auto* input = w.get<engine::Input>();
    auto* rs = w.get<engine::RenderSystem>();
    if (!input || !rs) throw CommandError("this run has no input or no rendering");
    engine::Camera* cam = rs->screenCamera();
    engine::Vec2 screen = rs->screenSize();
    engine::Vec2 point;
    if (in.find("x") || in.find("y")) {
        double x = numberMember(in, "x"), y = numberMember(in, "y");
        if (x < 0 || x > 1 || y < 0 || y > 1)
            throw CommandError("\"x\" and \"y\" are fractions of the screen, from 0 to 1");
        point = {static_cast<float>(x) * screen.x, static_cast<float>(y) * screen.y};
    } else {
        engine::GameObject* target = targetOf(w, in);
        if (!cam) throw CommandError("no camera draws the screen now");
        Vec3 at = aimPoint(*target).value_or(target->transform().position());
        float depth = 0;
        point = cam->worldToScreenPoint(at, &depth);
        if (depth <= 0 || point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y)
            throw CommandError("'" + target->path() + "' is not in view");
    }
    // One touch that begins this frame and ends the next, as a quick tap does.
    int id = ctx.nextTouchId++;
    input->touchDown(id, point);
    input->touchUp(id, point);
    Value out = Value::object();
    out.set("point", engine::Array{engine::floatValue(point.x), engine::floatValue(point.y)});
    Value seen;
    if (cam) {
        engine::Ray ray = cam->screenPointToRay(point);
        if (auto hit = physicsOf(w).raycast(ray.origin, ray.direction, engine::kMaxRayDistance,
                                            engine::kAllLayers))
            seen = hit->collider->gameObject().path();
    }
    out.set("sees", seen);
    return out;
}

}  // namespace

void addWorldCommands(CommandTable& t) {
    t.add("goto", gotoCommand);
    t.add("look", lookCommand);
    t.add("interact", interactCommand);
    t.add("touch", touchCommand);
}

}  // namespace cafe
