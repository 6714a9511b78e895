#pragma once
// A door zone: a trigger volume at a building's door (or just inside it) that takes the player
// through. When the player walks in, the director freezes them, shows the full-screen fade
// image and places them at `NewPlayerPos`; 4 s of game time later `Fade` clears the screen
// and gives the controls back. A pause panel stretches that wait, as it does every game-time
// call.
//
// The zone keeps no state: each accepted entry schedules one more `Fade`, so two entries
// within 4 s end in two fades (and two greetings at a shop).
//
// Members differ only in what `Fade` does first and whether the minimap is drawn afterwards
// (hidden inside a building, drawn again outside).
//
// Authoring note: the player's capsule leaves the physics world while they are frozen and
// comes back at `NewPlayerPos` when `Fade` gives the controls back. A `NewPlayerPos` inside
// another door zone would send the player straight through that one too.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace game {

// The time behind the fade image, in game seconds.
inline constexpr double kDoorFadeSeconds = 4.0;

class DoorZone : public engine::Component {
  public:
    engine::Ref<engine::GameObject> NewPlayerPos;  // where the player is placed (and facing)

    void onTriggerEnter(engine::Collider& other) override;
    // The end of a transition. Runs only as the delayed call an entry schedules.
    void Fade();

    static void describe(engine::TypeBuilder<DoorZone>& t);

  protected:
    // What the member does first when the screen clears (a greeting, the office's sound).
    virtual void arrivalStep() {}
    // True for zones that lead into a building: the minimap is not drawn in there.
    virtual bool leadsInside() const = 0;
};

}  // namespace game
