/*
 * Starts one endless tween per marker, with Yoyo playing every second pass backwards.
 */
#include "game/world/markers.h"

#include "engine/core/world.h"

namespace game {

void BobbingMarker::start() {
    world()
        .tweens()
        .localMoveAxis(gameObject(), axis_, end_, kMarkerSecondsEachWay)
        .setLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace game
