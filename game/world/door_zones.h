#pragma once
// The town's nine door zones: five lead into buildings, four back out. The office has no
// exit zone. Shared behaviour is in door_zone.h.
#include "game/world/door_zone.h"

namespace game {

// Into the computer shop: the shopkeeper greets the player as the screen clears.
class GoToComputerShop : public DoorZone {
  protected:
    void arrivalStep() override;
    bool leadsInside() const override { return true; }
};

class GoToDesignLogoShop : public DoorZone {
  protected:
    bool leadsInside() const override { return true; }
};

class GoToHome : public DoorZone {
  protected:
    bool leadsInside() const override { return true; }
};

// Into the office: the town's music stops (nothing here starts it again) and the audio
// source of the level's first object is switched on. When the level has no first object,
// or it has no audio source, one line is logged and the rest of the fade goes on.
class GoToOffice : public DoorZone {
  protected:
    void arrivalStep() override;
    bool leadsInside() const override { return true; }
};

// Into the pawn shop: the shopkeeper greets the player as the screen clears.
class GoToPawnShop : public DoorZone {
  protected:
    void arrivalStep() override;
    bool leadsInside() const override { return true; }
};

class GetOutOfComputerShop : public DoorZone {
  protected:
    bool leadsInside() const override { return false; }
};

class GetOutOfDesignLogoShop : public DoorZone {
  protected:
    bool leadsInside() const override { return false; }
};

class GetOutOfHome : public DoorZone {
  protected:
    bool leadsInside() const override { return false; }
};

class GetOutOfPawnShop : public DoorZone {
  protected:
    bool leadsInside() const override { return false; }
};

}  // namespace game
