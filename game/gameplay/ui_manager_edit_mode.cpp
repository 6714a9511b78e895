// Edit mode: the player stands at the café's fixed edit position with the walking controls
// off, and the surface picker lists a touched surface's textures. Leaving it gives the
// controls back; in level 3, whose goal is to decorate the café, it also ends the level.
#include "engine/core/world.h"
#include "game/customise/touch_to_get_texture.h"
#include "game/gameplay/game_play_handler.h"
#include "game/gameplay/scene_links.h"
#include "game/gameplay/ui_manager.h"

namespace game {

namespace {

constexpr float kFadeSeconds = 3;
constexpr float kLevelEndDelay = 2;
constexpr int kDecorateLevel = 3;

void showButtonImage(const engine::Ref<engine::Button>& button, bool on) {
    if (!button) return;
    if (auto* image = button->gameObject().getComponent<engine::Image>()) image->setEnabled(on);
}

}  // namespace

void UIManager::EditModeIn() {
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (!director) {
        world().log().error("No level director in the scene: edit mode is not entered");
        return;
    }
    links::setActive(director->TouchToTexture, true);
    director->PlayerControlsOnOff(false);
    MainAndMobileOnOff(false);
    if (FadeInImage) FadeInImage->gameObject().setActive(true);
    showButtonImage(EnterEditMode, false);
    if (ExitEditButton) ExitEditButton->gameObject().setActive(true);
    links::setActive(EditModeHint, true);
    if (director->Player && director->EditModePosition) {
        engine::Transform& player = director->Player->transform();
        const engine::Transform& spot = director->EditModePosition->transform();
        player.setPosition(spot.position());
        player.setRotation(spot.rotation());
        // The head carries the look: it faces where the edit position faces.
        if (engine::GameObject* head = director->Player->child(0))
            head->transform().setRotation(spot.rotation());
    } else {
        world().log().warning("No player or no edit position: the player stays where it is");
    }
    invoke("FadeImageFalse", kFadeSeconds);
}

void UIManager::FadeImageFalse() {
    if (FadeInImage) FadeInImage->gameObject().setActive(false);
}

void UIManager::EditModeOut() {
    GamePlayHandler* director = GamePlayHandler::instance.get();
    if (director) director->PlayerControlsOnOff(true);
    if (ExitEditButton) ExitEditButton->gameObject().setActive(false);
    links::setActive(EditModeHint, false);
    if (TouchToGetTexture* picker = TouchToGetTexture::instance.get()) picker->DeleteAllButtons();
    if (director) links::setActive(director->TouchToTexture, false);
    MainAndMobileOnOff(true);
    if (links::currentLevel() == kDecorateLevel) {
        if (director) links::setActive(director->TimeHandler, false);
        invoke("OpenEndCutCam", kLevelEndDelay);
    }
}

}  // namespace game
