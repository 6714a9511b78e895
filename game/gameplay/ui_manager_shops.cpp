// Purchases: the online store's items and cars (the director does the buying, see
// game_play_handler_purchases.cpp) and the two counter items, the player's own computer at
// the computer shop and the café's logo at the logo designer.
#include "engine/core/world.h"
#include "game/economy/store_catalogue.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void UIManager::OnlinePurchase(std::string s) {
    std::optional<store::Item> item = store::findItem(s);
    if (!item) return;  // the cars have their own operation
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (!director) {
        world().log().error("No level director in the scene: '" + s + "' is not bought");
        return;
    }
    director->OnlinePurchaseItems(s, item->price, item->tab);
}

void UIManager::PurchaseCar(std::string s) {
    std::optional<store::Item> car = store::findCar(s);
    if (!car) return;
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (!director) {
        world().log().error("No level director in the scene: '" + s + "' is not bought");
        return;
    }
    director->OnlinePurchaseCar(s, car->price, car->tab);
}

void UIManager::PurchaseComputer(int i) {
    purchaseCounterItem("My", i, PurchaseComputerBtn);
}

void UIManager::PurchaseLogo(int i) {
    // The buy button switched off is also what tells the designer's panel, on closing, that
    // the level's goal is reached.
    purchaseCounterItem("Logo1", i, PurchaseLogoBtn);
}

void UIManager::purchaseCounterItem(const std::string& name, int price,
                                    const engine::Ref<engine::Button>& buyButton) {
    GameData* data = record();
    if (!data || static_cast<int64_t>(data->Cash) - price < 0) {
        OpenNotEnoughCashPanel();
        return;
    }
    DeductCash(price);
    data->GameObjects.push_back(name);
    links::sendRecord(world());
    if (GamePlayHandler* director = GamePlayHandler::instance.get())
        director->GdataInitializeForGameObjects(name);
    else
        world().log().warning("No level director in the scene to switch '" + name + "' on");
    if (buyButton)
        buyButton->interactable = false;
    else
        world().log().warning("The buy button of '" + name + "' is missing");
}

}  // namespace game
