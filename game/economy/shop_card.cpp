/*
 * Keeps a shop card's price label in step with its button. Each update compares the button's state
 * with the one last shown, and show rewrites the label only on a change.
 */
#include "game/economy/shop_card.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {

engine::Text* priceLabel(engine::GameObject& card) {
    for (const auto& ch : card.children())
        if (ch->name() == "Price") return ch->getComponent<engine::Text>();
    return nullptr;
}

}  // namespace

void ShopCard::start() {
    if (engine::Text* t = priceLabel(gameObject())) {
        // Saved before the first show, which may overwrite the label; show(false) restores this
        // text and colour.
        price_ = t->text;
        priceColor_ = t->color;
    }
    update(0);
}

void ShopCard::update(float) {
    auto* b = gameObject().getComponent<engine::Button>();
    bool owned = b && !b->interactable;
    if (owned != owned_) show(owned);
}

void ShopCard::show(bool owned) {
    owned_ = owned;
    engine::Text* t = priceLabel(gameObject());
    if (!t) return;
    t->text = owned ? OwnedText : price_;
    t->color = owned ? OwnedColor : priceColor_;
}

void ShopCard::describe(engine::TypeBuilder<ShopCard>& t) {
    t.field("OwnedText", &ShopCard::OwnedText).field("OwnedColor", &ShopCard::OwnedColor);
}

}  // namespace game
