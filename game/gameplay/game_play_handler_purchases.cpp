// The director's half of the online store's purchases, and the marking of owned buttons
// that every shop shares.
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

// What switches a bought thing on in the world.
enum class Shows { Children, FirstChild };

}  // namespace

// Both kinds of store purchase run through here and differ only in shows: Children passes the name
// to GdataInitializeForGameObjects, while FirstChild finds the object itself and hands it to
// FindCarsOrPaintings.
static void purchase(GamePlayHandler& director, const std::string& s, int amount, int PanelNumber,
                     Shows shows) {
    engine::World& world = director.world();
    UIManager* ui = UIManager::instance.get();
    if (!ui) {
        world.log().error("No UI controller in the scene: '" + s + "' is not bought");
        return;
    }
    if (!ui->CheckCash(amount)) {
        ui->OpenNotEnoughCashPanel();
        return;
    }
    ui->DeductCash(amount);
    GameData* data = links::record(director.gdata);
    if (!data) {
        world.log().error("No player record to list '" + s + "' in");
        return;
    }
    data->GameObjects.push_back(s);
    links::sendRecord(world);

    if (shows == Shows::Children) {
        director.GdataInitializeForGameObjects(s);
    } else if (engine::GameObject* car = links::findWorldObject(world, s)) {
        director.FindCarsOrPaintings(car);
    } else {
        world.log().warning("No object named '" + s + "' in the scene to switch on");
    }

    // With three tabs, 0 to 2 pass, while -1 and 3 are logged. The purchase is already saved by
    // now, so a bad number costs only the marking of buttons.
    if (PanelNumber < 0 || static_cast<size_t>(PanelNumber) >= ui->OnlineStorePanels.size() ||
        !ui->OnlineStorePanels[static_cast<size_t>(PanelNumber)]) {
        world.log().warning("The online store has no tab " + std::to_string(PanelNumber) +
                            " to mark '" + s + "' owned in");
        return;
    }
    // A copy: marking buttons must not walk a list that game code could change under it.
    std::vector<std::string> owned = data->GameObjects;
    // The whole list is passed and not just s, because ButtonsFalse ignores a list of one name.
    director.ButtonsFalse(owned, ui->OnlineStorePanels[static_cast<size_t>(PanelNumber)].get());
}

void GamePlayHandler::OnlinePurchaseItems(std::string s, int amount, int PanelNumber) {
    purchase(*this, s, amount, PanelNumber, Shows::Children);
}

void GamePlayHandler::OnlinePurchaseCar(std::string s, int amount, int PanelNumber) {
    purchase(*this, s, amount, PanelNumber, Shows::FirstChild);
}

// The panel is walked once per name. Names of things sold on other tabs match nothing here, and a
// name listed twice only clears the same flag again. Buttons hidden at the time of the call are
// not reached, so a tab has to be showing to be marked.
void GamePlayHandler::ButtonsFalse(const std::vector<std::string>& l, engine::GameObject* Panel) {
    if (l.size() < 2 || !Panel) return;
    for (const std::string& name : l)
        Panel->visit(
            [&name](engine::GameObject& o) {
                if (o.name() != name) return;
                if (auto* button = o.getComponent<engine::Button>()) button->interactable = false;
            },
            false);
}

}  // namespace game
