#pragma once
// Folding a stored copy of the record into the one in memory. Numbers only rise, lists only
// grow (a longer stored list replaces the one in memory), the flags move one way.
#include "game/state/game_data.h"
#include "game/state/stored_form.h"

namespace game {

// What a merge changed that a live main menu shows.
struct MergeEffects {
    bool cashRaised = false;
    bool setPlayerName = false;     // the name panel closes
    bool nameTaken = false;         // the name button shows the stored name
    bool firstTimeCleared = false;  // the gift panel closes with no gift
};

// Merges `stored` into `memory` field by field, in the fixed order.
MergeEffects mergeStoredCopy(GameData& memory, const StoredCopy& stored);

}  // namespace game
