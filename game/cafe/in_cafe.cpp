/*
 * Keeps track of who is inside the café. The player's entry swaps the music, turns the minimap off
 * and on some levels starts the director's closing routine; the exit swaps the music back and
 * restores the map. Customers raise and lower a counter, and a payment routine reads it at each
 * interval until it finds nobody inside.
 */
#include "game/cafe/in_cafe.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void InCafe::onTriggerEnter(engine::Collider& other) {
    const engine::GameObject& who = other.gameObject();
    // `chk` falls on entry and rises on exit, so further entry events before an exit don't restart
    // the music or the level's routine.
    if (who.compareTag("Player") && chk) {
        chk = false;
        links::stopMusic(world(), &AudioClipsSource::GamePlayClip);
        links::playMusic(world(), &AudioClipsSource::InCafe);
        UIManager* ui = UIManager::instance.get();
        if (ui && ui->MiniMap) ui->MiniMap->setEnabled(false);
        GamePlayHandler* director = GamePlayHandler::instance.get();
        switch (links::currentLevel()) {
            case 1:
            case 5:
                if (director) startRoutine(director->EndCutCam());
                break;
            // The loop walks a copy of the names, so a change to the record while a routine starts
            // can't invalidate the iteration.
            case 4:
                // Reaching the café with one's own computer bought.
                if (director)
                    if (GameData* data = links::record(director->gdata))
                        for (const std::string& name : std::vector<std::string>(data->GameObjects))
                            if (name == "My") startRoutine(director->EndCutCam());
                break;
            default:
                break;
        }
    }
    if (who.compareTag("Customer")) {
        ++counter;
        // `cyclechk` allows one payment routine at a time. Without it each arriving customer would
        // start another, and everyone inside would be paid for several times over.
        if (cyclechk) {
            cyclechk = false;
            startRoutine(Pessa());
        }
    }
}

void InCafe::onTriggerExit(engine::Collider& other) {
    const engine::GameObject& who = other.gameObject();
    if (who.compareTag("Player")) {
        chk = true;
        links::stopMusic(world(), &AudioClipsSource::InCafe);
        links::playMusic(world(), &AudioClipsSource::GamePlayClip);
        UIManager* ui = UIManager::instance.get();
        if (ui && ui->MiniMap) ui->MiniMap->setEnabled(true);
    }
    if (who.compareTag("Customer")) --counter;
}

// If three customers enter and one leaves during the wait, two are paid for. The routine ends only
// when a wait finishes with the counter at 0, so someone arriving before that moment is served by
// the same routine.
engine::Routine InCafe::Pessa() {
    for (;;) {
        co_await engine::WaitSeconds{kPaymentInterval};
        // Paid for those inside now, not for those present when the wait began.
        if (UIManager* ui = UIManager::instance.get()) ui->AddCash(counter * kCashPerCustomer);
        if (counter == 0) break;
    }
    // Set only after the loop has ended, so that the next customer to enter starts a new one.
    cyclechk = true;
}

void InCafe::describe(engine::TypeBuilder<InCafe>& t) {
    t.field("chk", &InCafe::chk)
        .field("counter", &InCafe::counter)
        .field("cyclechk", &InCafe::cyclechk);
}

}  // namespace game
