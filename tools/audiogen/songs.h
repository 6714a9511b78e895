#pragma once
// The three music loops of the game, as scores.
#include "tools/audiogen/song.h"

namespace audiogen {

Song mainMenuSong();  // calm and welcoming: slow pad, piano arpeggio, celesta tune
Song gamePlaySong();  // upbeat: four-on-the-floor, off-beat stabs, marimba hook
Song inCafeSong();    // cosy jazz: swung ride and brushes, walking bass, Rhodes, vibraphone

}  // namespace audiogen
