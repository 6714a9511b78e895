#pragma once
// One entry of the gameplay scene's level table: what the level asks of the player, what it
// switches on, how long the player has, and its two camera sequences.
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

struct Levels {
    std::string Objective;  // shown on the objective and information panels
    std::string EndText;    // replaces the objective during the closing sequence
    // Switched on when the level starts. Element 0 carries the level's audio source; level
    // 0's element 4 is where the player stands after the dealer's deal.
    std::vector<engine::Ref<engine::GameObject>> ToActive;
    float Time = 0;                                // seconds on the level clock
    engine::Ref<engine::GameObject> StartCutCam;   // plays while switched on
    engine::Ref<engine::GameObject> EndingCutCam;  // plays while switched on

    static void describe(engine::RecordBuilder<Levels>& b) {
        b.field("Objective", &Levels::Objective)
            .field("EndText", &Levels::EndText)
            .field("ToActive", &Levels::ToActive)
            .field("Time", &Levels::Time)
            .field("StartCutCam", &Levels::StartCutCam)
            .field("EndingCutCam", &Levels::EndingCutCam);
    }
};

}  // namespace game
