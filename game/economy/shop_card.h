#pragma once
// One item's card in a shop window. The shops switch an owned item's button off; the card
// then says OWNED instead of a price, so what is already the player's can't be mistaken
// for something still for sale.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_builder.h"

namespace game {

class ShopCard : public engine::Component {
  public:
    std::string OwnedText = "OWNED";
    engine::Color OwnedColor{0.51f, 0.87f, 0.53f, 1};

    void start() override;
    void update(float dt) override;

    bool shownOwned() const { return owned_; }

    static void describe(engine::TypeBuilder<ShopCard>& t);

  private:
    void show(bool owned);
    bool owned_ = false;
    std::string price_;
    engine::Color priceColor_;
};

}  // namespace game
