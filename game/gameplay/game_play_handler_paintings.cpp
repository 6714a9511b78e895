// The director's half of the painting shop: attaching the buy action to a painting's
// button, and buying (or being given) a painting, which then hangs in the café.
#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

struct PaintingPrice {
    std::string_view name;
    int price;
};

// The paintings sold for cash; "Painting6" and "Painting7" are given.
constexpr std::array<PaintingPrice, 5> kPaintingPrices = {{{"Painting1", 10000},
                                                           {"Painting2", 10000},
                                                           {"Painting3", 10000},
                                                           {"Painting4", 15000},
                                                           {"Painting5", 15000}}};

// Null means "not sold for cash", and callers rely on that: SelectPainting ignores such a name,
// while GrantPainting accepts no other. "Painting4" gives the entry with 15000, "Painting6" gives
// null. The pointer stays valid because the table is static.
const PaintingPrice* priceOf(std::string_view name) {
    for (const PaintingPrice& p : kPaintingPrices)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

// Looks up the price and leaves the wiring to AssignButtonsPainting: "Painting4" is attached at
// 15000. A name without a price is ignored silently, whereas a missing panel is passed on as null
// and logged there.
void GamePlayHandler::SelectPainting(std::string s) {
    const PaintingPrice* p = priceOf(s);
    if (!p) return;
    UIManager* ui = UIManager::instance.get();
    AssignButtonsPainting(s, p->price, ui ? ui->PawnPanel.get() : nullptr);
}

// Wires every button named s in the panel, but only active objects are visited, so the shop has to
// be showing when this is called.
void GamePlayHandler::AssignButtonsPainting(std::string s, int amount, engine::GameObject* Panel) {
    if (!Panel) {
        world().log().warning("No painting shop panel to sell '" + s + "' in");
        return;
    }
    std::vector<engine::Ref<engine::Button>> found;
    Panel->visit(
        [&](engine::GameObject& o) {
            if (o.name() != s) return;
            if (auto* button = o.getComponent<engine::Button>()) found.emplace_back(button);
        },
        false);
    for (const auto& button : found) {
        if (!button) continue;
        // Replaces the buy action attached earlier, so selecting again never stacks two.
        button->onClick.removeAllListeners();
        AddListenerPainting(button.get(), s, amount);
    }
}

void GamePlayHandler::AddListenerPainting(engine::Button* button, std::string s, int amount) {
    if (!button) return;
    engine::Ref<GamePlayHandler> self = this;
    engine::Ref<engine::Button> pressed = button;
    // The strings are copied into the action because it outlives this call. The two references are
    // tested at the press, so a button or director destroyed in the meantime makes it do nothing.
    button->onClick.addListener([self, pressed, s, amount] {
        if (self && pressed) self->AddPainting(pressed.get(), s, amount);
    });
}

// The UI, the cash and the record are all tested before anything changes, so a refused purchase
// costs nothing and leaves the button usable.
void GamePlayHandler::AddPainting(engine::Button* button, std::string name, int amount) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) {
        world().log().error("No UI controller in the scene: '" + name + "' is not bought");
        return;
    }
    if (!ui->CheckCash(amount)) {
        ui->OpenNotEnoughCashPanel();
        return;
    }
    GameData* data = record();
    if (!data) {
        world().log().error("No player record to list '" + name + "' in");
        return;
    }
    data->Paintings.push_back(name);
    // No step here looks for a name already in the list; the disabled button is what keeps a
    // painting from being bought twice.
    if (button) button->interactable = false;
    ui->DeductCash(amount);
    // Sent after the name is added, so the saved record includes it. A missing place in the café
    // afterwards costs only the display, not the ownership.
    links::sendRecord(world());
    if (engine::GameObject* place = links::findWorldObject(world(), name))
        FindCarsOrPaintings(place);
    else
        world().log().warning("No place named '" + name + "' in the café to hang it");
}

// Priced names are settled by the table without any UI. Any other name needs a button of that name
// in the shop panel, so without a panel only the five priced paintings are recognised.
bool GamePlayHandler::isPaintingName(const std::string& name) const {
    if (priceOf(name)) return true;
    // The given ones are the painting shop's other buttons.
    UIManager* ui = UIManager::instance.get();
    engine::GameObject* panel = ui ? ui->PawnPanel.get() : nullptr;
    bool found = false;
    if (panel)
        panel->visit(
            [&](engine::GameObject& o) {
                if (!found && o.name() == name && o.getComponent<engine::Button>()) found = true;
            },
            true);  // the shop is closed at level start
    return found;
}

void GamePlayHandler::GrantPainting(std::string name) {
    if (priceOf(name)) {
        world().log().warning("'" + name + "' is sold for cash, not given");
        return;
    }
    UIManager* ui = UIManager::instance.get();
    engine::GameObject* panel = ui ? ui->PawnPanel.get() : nullptr;
    engine::Button* found = nullptr;
    if (panel)
        panel->visit(
            [&](engine::GameObject& o) {
                // An object of that name without a button leaves found null, and the search goes
                // on to the next one.
                if (!found && o.name() == name) found = o.getComponent<engine::Button>();
            },
            false);
    if (!found) {
        world().log().warning("No painting button named '" + name + "' in the shown shop");
        return;
    }
    // At amount 0 the gift runs through the same steps as a sale, so listing, saving and hanging
    // are written only once.
    AddPainting(found, name, 0);
}

}  // namespace game
