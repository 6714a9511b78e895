#pragma once
// The play-time counter: adds up the player's play time across levels in the record, saves
// the record every 10 s, and charges 50000 cash for every full hour of accumulated play. It
// counts game time while its object is on (from level 1; the director switches it on).
//
// The running total is kept in double precision: in single precision a long-time player's
// total (past about 36 hours) would start to gain or lose whole frames.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace game {

class TimeInGame : public engine::Component {
  public:
    void start() override;
    void update(float dt) override;
    void onDestroy() override;

    void SendData();  // repeating: 10 s after start, then every 10 s
    void Check();     // delayed: re-arms the hourly charge 5 s after it

    double totalTime() const { return TotalTime; }

    static void describe(engine::TypeBuilder<TimeInGame>& t);

  private:
    double TotalTime = 0;    // seconds of play
    int32_t hours = 0;       // whole seconds into the current hour
    bool chk = true;         // the hourly charge is armed (re-armed 5 s after a charge)
    bool counting_ = false;  // started: there is play time to save when the scene ends
};

inline constexpr int kHourlyCharge = 50000;

}  // namespace game
