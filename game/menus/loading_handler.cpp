/*
 * Fills the loading screen's texts, then hands over to the loading coroutine, which polls the
 * background load once a frame until it is done or has failed. start and outside callers share
 * LoadGamePlay, whose started_ flag lets a single routine run.
 */
#include "game/menus/loading_handler.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/menus/percent_text.h"
#include "game/menus/scene_change.h"

namespace game {

void LoadingHandler::start() {
    if (!s.empty()) {
        // The empty test above comes first because an empty list has no valid index to draw.
        const std::string& hint =
            s[static_cast<size_t>(world().random().range(0, static_cast<int>(s.size())))];
        if (Hint) Hint->text = hint;
    } else {
        world().log().warning("LoadingHandler: the loading screen has no hints to show");
    }
    if (Progress) Progress->text = "0%";
    LoadGamePlay();
}

void LoadingHandler::LoadGamePlay() {
    if (started_) return;
    started_ = true;
    startRoutine(loading());
}

void LoadingHandler::showProgress(float loadProgress) {
    if (Progress) Progress->text = loadingPercent(loadProgress);
}

engine::Routine LoadingHandler::loading() {
    co_await engine::NextFrame{};
    co_await engine::WaitSeconds{3};
    load_ = world().loadSceneAsync("GamePlay");
    // Activation is held back before the first poll, so the scene can't take over until the loop
    // allows it at 0.9.
    load_->setAllowSceneActivation(false);
    while (true) {
        // Both endings are tested before the label is touched, so a failed load shows no further
        // progress.
        if (load_->isDone()) co_return;
        if (load_->failed()) {
            // Nothing to play: back to the menu rather than a loading screen for ever.
            world().log().error("The game could not be loaded: " + load_->error());
            changeScene(world(), "MainMenu");
            co_return;
        }
        showProgress(load_->progress());
        if (load_->progress() >= 0.9f) load_->setAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
}

void LoadingHandler::describe(engine::TypeBuilder<LoadingHandler>& t) {
    t.field("Progress", &LoadingHandler::Progress)
        .field("Hint", &LoadingHandler::Hint)
        .field("s", &LoadingHandler::s)
        .op("LoadGamePlay", &LoadingHandler::LoadGamePlay);
}

}  // namespace game
