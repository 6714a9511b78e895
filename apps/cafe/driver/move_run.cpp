/*
 * Steps the game and plays one finger's touches for walk and drive, then builds their answer.
 * Finger spreads its changes over frames, so frameDone must be called after each frame: until then
 * a new touch can't move and a lifted one can't go down again.
 */
#include "apps/cafe/driver/move_run.h"

#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/world_query.h"
#include "apps/cafe/game_app.h"
#include "engine/input/input.h"

namespace cafe {

using engine::Value;

bool MoveClock::frame() {
    bool going = ctx_.app.frame(1.0 / 60.0);
    ++frames_;
    // Sums the world's own delta, so seconds need not equal frames / 60.
    seconds_ += ctx_.app.world().time().deltaTime();
    return going;
}

void Finger::press(engine::Vec2 p) {
    if (down_) lift();
    at_ = p;
    if (lifted_) {
        pending_ = true;
        return;
    }
    input_.touchDown(id_, p);
    down_ = fresh_ = true;
}

void Finger::frameDone() {
    // lifted_ must be cleared before the press below, or that press would only be put off again.
    fresh_ = lifted_ = false;
    if (pending_) {
        pending_ = false;
        press(at_);
    }
}

void Finger::moveTo(engine::Vec2 p) {
    if (!canMove()) return;
    input_.touchMove(id_, p);
    at_ = p;
}

void Finger::lift() {
    // Also cancels a press still waiting for the next frame.
    pending_ = false;
    if (!down_) return;
    input_.touchUp(id_, at_);
    down_ = fresh_ = false;
    lifted_ = true;
}

Value moveAnswer(DriverContext& ctx, bool arrived, const MoveClock& clock, engine::Vec3 position,
                 const std::string& why) {
    Value out = Value::object();
    out.set("arrived", arrived);
    out.set("seconds", engine::floatValue(static_cast<float>(clock.seconds())));
    out.set("frames", clock.frames());
    out.set("position", vec3Value(position));
    out.set("scene", ctx.app.world().activeSceneName());
    if (!arrived) out.set("why", why);
    return out;
}

double timeoutMember(const Value& in) {
    const Value* t = in.find("timeout");
    if (!t) return 60;
    // The negated comparison refuses NaN too.
    if (!t->isNumber() || !(t->asDouble() > 0) || t->asDouble() > 3600)
        throw CommandError("\"timeout\" must be game seconds, more than 0 and at most 3600");
    return t->asDouble();
}

}  // namespace cafe
