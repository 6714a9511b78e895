// The cash ledger: every change of the balance swells the cash label first and lands when the
// swell completes (see ui_manager.h for the clock and for changes left pending at scene end).
#include <algorithm>

#include "engine/core/world.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"
#include "game/state/cash_credit.h"

namespace game {

namespace {

constexpr float kSwellScale = 1.5f;
constexpr float kSwellSeconds = 0.6f;

}  // namespace

bool UIManager::CheckCash(int amount) {
    GameData* data = record();
    return data && static_cast<int64_t>(data->Cash) - amount >= 0;
}

void UIManager::AddCash(int amount) {
    startCashChange(amount);
}

void UIManager::DeductCash(int amount) {
    startCashChange(-static_cast<int64_t>(amount));
    // A balance already at or below zero restarts from zero; the deduction itself still lands
    // in full, so the hourly charge and the dealer's deal can leave the balance negative.
    GameData* data = record();
    if (data && data->Cash <= 0) {
        data->Cash = 0;
        if (CashText) CashText->text = "0";
    }
}

void UIManager::startCashChange(int64_t delta) {
    uint64_t id = nextChange_++;
    pending_.push_back({id, delta});
    if (GameData* data = record()) data->CashUnderWay += delta;
    engine::Ref<UIManager> self = this;
    // The label swells; without one the change still waits the same time.
    engine::GameObject& target = CashText ? CashText->gameObject() : gameObject();
    auto& tweens = world().tweens();
    engine::Tween& swell =
        CashText ? tweens.scale(target, engine::Vec3{kSwellScale, kSwellScale, kSwellScale},
                                kSwellSeconds)
                 : tweens.custom(&target, kSwellSeconds, [](float) {});
    swell.setEase(engine::Ease::OutBounce).setRealTime().onComplete([self, id] {
        if (self) self->landCashChange(id, true);
    });
}

void UIManager::landCashChange(uint64_t id, bool withFeedback) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id](const PendingChange& p) { return p.id == id; });
    if (it == pending_.end()) return;  // landed already
    int64_t delta = it->delta;
    pending_.erase(it);
    GameData* data = record();
    if (!data) {
        world().log().error("A cash change of " + std::to_string(delta) +
                            " has no record to land in");
        return;
    }
    landCredit(*data, delta);
    if (!withFeedback) return;
    // A change is saved the moment it lands (a scene's end saves the ones it lands at once).
    links::sendRecord(world());
    links::playEffect(world(), &AudioClipsSource::AddCash);
    showBalance();
    if (CashText)
        world()
            .tweens()
            .scale(CashText->gameObject(), engine::Vec3{1, 1, 1}, kSwellSeconds)
            .setEase(engine::Ease::InBounce)
            .setRealTime();
}

void UIManager::showBalance() {
    GameData* data = record();
    if (CashText && data) CashText->text = std::to_string(data->Cash);
}

void UIManager::OpenNotEnoughCashPanel() {
    links::playEffect(world(), &AudioClipsSource::PurchaseError);
    links::setActive(NotEnoughCash, true);
}

void UIManager::CloseNotEnoughCashPanel() {
    links::setActive(NotEnoughCash, false);
}

void UIManager::onDestroy() {
    // Changes still swelling when the scene goes land now, so no cash is lost with the label.
    bool landed = !pending_.empty();
    while (!pending_.empty())
        landCashChange(pending_.front().id, false);
    if (landed) links::sendRecord(world());
    if (instance.get() == this) instance.reset();
}

}  // namespace game
