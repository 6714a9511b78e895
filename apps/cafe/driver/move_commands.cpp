// The driver's walk and drive commands: a player's own input, steered toward a world object.
#include "apps/cafe/driver/car_pilot.h"
#include "apps/cafe/driver/driver.h"
#include "apps/cafe/driver/driver_input.h"
#include "apps/cafe/driver/walker.h"
#include "apps/cafe/game_app.h"
#include "engine/core/json.h"
#include "engine/input/input.h"

namespace cafe {

namespace {

// The script's own keys and fingers would fight the steering: they must be let go first.
void handsFree(DriverContext& ctx) {
    engine::Value held = heldKeys(inputOf(ctx.app.world()));
    if (!held.asArray().empty())
        throw CommandError("keys are held (" + engine::toJson(held) +
                           "): release them before walking or driving");
    if (!ctx.fingersDown.empty())
        throw CommandError("a finger is on the screen: lift it before walking or driving");
}

}  // namespace

void addMoveCommands(CommandTable& t) {
    t.add("walk", [](DriverContext& ctx, const engine::Value& in) {
        handsFree(ctx);
        return walkTo(ctx, in);
    });
    t.add("drive", [](DriverContext& ctx, const engine::Value& in) {
        handsFree(ctx);
        return driveTo(ctx, in);
    });
}

}  // namespace cafe
