// The director's half of the texture shop: wiring the shown buy buttons to a surface, and
// buying (or being given) a texture for it.
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/customise/get_textures.h"
#include "game/customise/surfaces.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

void GamePlayHandler::SelectObjectWhichIsToBeTextured(std::string s) {
    AssignButtons(std::move(s));
}

// Each call rewires all shown texture buttons, so they buy for the surface selected last. The list
// b is rebuilt from nothing each time and holds no buttons of a tab shown earlier.
void GamePlayHandler::AssignButtons(std::string s) {
    // Only active buttons are found: the tab being wired must be showing already.
    b.clear();
    for (engine::GameObject* o : world().findAllWithTag("TextureButton"))
        b.emplace_back(o);
    for (const auto& o : b) {
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        if (!button) {
            if (o) world().log().warning("Texture button '" + o->path() + "' has no button");
            continue;
        }
        // Only what was attached at run time goes: a control authored in the scene stays.
        button->onClick.removeAllListeners();
        AddListener(button, s);
    }
}

void GamePlayHandler::AddListener(engine::Button* button, std::string s) {
    if (!button) return;
    engine::Ref<GamePlayHandler> self = this;
    engine::Ref<engine::Button> pressed = button;
    // The button object's name is the texture's name, read once at wiring; renaming the object
    // later does not change what it buys.
    std::string texture = button->gameObject().name();
    button->onClick.addListener([self, pressed, texture, s] {
        if (self && pressed) self->AddTexture(pressed.get(), texture, s, surfaces::kTexturePrice);
    });
}

// An unknown surface is refused along with a missing UI, too little cash or a missing record,
// before the list or the cash is touched.
void GamePlayHandler::AddTexture(engine::Button* button, std::string TextureName,
                                 std::string surface, int amount) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) {
        world().log().error("No UI controller in the scene: texture '" + TextureName +
                            "' is not bought");
        return;
    }
    if (!ui->CheckCash(amount)) {
        ui->OpenNotEnoughCashPanel();
        return;
    }
    GameData* data = record();
    // Points at the surface's own list inside the record, so adding to it changes what sendRecord
    // saves below.
    std::vector<std::string>* owned = data ? surfaces::textureList(*data, surface) : nullptr;
    if (!owned) {
        world().log().warning("'" + surface + "' is no café surface: texture '" + TextureName +
                              "' is not bought");
        return;
    }
    owned->push_back(TextureName);
    // The order matters: the new name is already in the list, Compulsary takes the old texture
    // off, and only then does the palette get the updated list. Without a target or palette the
    // texture is still bought and saved.
    if (engine::GameObject* target = Compulsary(button, surface))
        if (auto* palette = target->getComponent<GetTextures>()) palette->UpdateTexture(*owned);
    ui->DeductCash(amount);
    links::sendRecord(world());
}

engine::GameObject* GamePlayHandler::Compulsary(engine::Button* button,
                                                const std::string& surface) {
    engine::GameObject* target = links::findWorldObject(world(), surface);
    // Comes before the target test, so the button is disabled even when the scene lacks the
    // surface.
    if (button) button->interactable = false;
    if (!target) {
        world().log().warning("No surface named '" + surface + "' in the scene");
        return nullptr;
    }
    if (auto* palette = target->getComponent<GetTextures>())
        palette->RemoveTexture();
    else
        world().log().warning("Surface '" + surface + "' has no palette");
    return target;
}

// Shown tabs are searched in index order, and the first one with a button of that name decides the
// outcome; later tabs are not looked at.
void GamePlayHandler::GrantTexture(std::string TextureName) {
    // The button is found on the shop tab showing it; the tab says which surface it is for.
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    for (size_t tab = 0; tab < ui->PaintPanels.size(); ++tab) {
        engine::GameObject* panel = ui->PaintPanels[tab].get();
        if (!panel || !panel->activeInHierarchy()) continue;
        engine::Button* found = nullptr;
        bool forCash = false;
        panel->visit(
            [&](engine::GameObject& o) {
                if (found || o.name() != TextureName) return;
                if (auto* button = o.getComponent<engine::Button>()) {
                    found = button;
                    // The tag marks the buttons AssignButtons wires for sale, so a texture that
                    // has a price cannot be had free through this path.
                    forCash = o.compareTag("TextureButton");
                }
            },
            false);
        if (!found) continue;
        if (forCash) {
            world().log().warning("Texture '" + TextureName + "' is sold for cash, not given");
            return;
        }
        // The tab's index in PaintPanels selects the surface, so the panels must keep the order
        // surfaceOfTab expects. Amount 0 then takes the normal purchase path.
        AddTexture(found, TextureName, std::string(surfaces::surfaceOfTab(static_cast<int>(tab))),
                   0);
        return;
    }
    world().log().warning("No texture button named '" + TextureName + "' on a shown shop tab");
}

}  // namespace game
