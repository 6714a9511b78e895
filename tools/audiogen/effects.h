#pragma once
// The one-shot sound effects, as recipes. Each returns the raw mix; the clip registry levels
// and finishes it.
#include "tools/audiogen/dsp.h"

namespace audiogen {

Samples buttonClick();     // a short, soft, bright pop
Samples lockedKnock();     // two dull knocks on a locked latch
Samples purchaseBuzz();    // a low two-tone "uh-uh" buzzer
Samples cashRegister();    // the drawer's clunk, then a coin's bright ring
Samples successFanfare();  // a rising brass arpeggio into a held major chord with bells
Samples failedTrombone();  // four falling muted-trombone notes, the last one wobbling
Samples rewardSparkle();   // a fast rising glockenspiel run into a shimmering chord
Samples doorCreakShut();   // a creaking swing, then the thud and the latch

}  // namespace audiogen
