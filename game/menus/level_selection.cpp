/*
 * Sets up the level grid once, at start, from the number of completed levels in the record, then
 * answers its buttons. Picking a level notes it in the game manager and changes to the loading
 * scene; a locked button only plays a sound.
 */
#include "game/menus/level_selection.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/gameplay/scene_links.h"
#include "game/menus/scene_change.h"
#include "game/state/game_manager.h"

namespace game {

namespace {

// An index past the end gives null, like an unset entry, so the three lists may differ in length.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void LevelSelection::start() {
    // Levels count from 0, so the number completed is also the index of the next one. With c = 2,
    // levels 0 and 1 are marked, level 2 opens and pulses, and level 3 onwards is left untouched.
    // Without a record, level 0 is the open one.
    const int32_t c = Gdata ? Gdata->LevelCompleted : 0;
    world().prefs().setInt("LevelReached", c);
    for (size_t i = 0; i < LockButtons.size(); ++i) {
        const auto level = static_cast<int32_t>(i);
        if (level > c) continue;  // locked, as the scene shows it
        if (engine::Button* lock = at(LockButtons, i)) lock->gameObject().setActive(false);
        if (level < c) {
            if (engine::Image* done = at(CompletedImages, i)) done->gameObject().setActive(true);
            continue;
        }
        if (engine::Button* next = at(SimpleButtons, i)) {
            next->interactable = true;
            world()
                .tweens()
                .scale(next->gameObject(), engine::Vec3{0.9f, 0.9f, 0.9f}, 3)
                .setLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

void LevelSelection::LevelSeletion(int level) {
    // The level is stored before the scene change is asked for; with no game manager the scene
    // changes all the same.
    if (GameManager* gm = GameManager::instance.get()) gm->Level = level;
    changeScene(world(), "Loading");
}

void LevelSelection::LockButton() {
    links::playEffect(world(), &AudioClipsSource::LockedButton);
}

void LevelSelection::OnBackClick() {
    links::playEffect(world(), &AudioClipsSource::GenericButtonClip);
    changeScene(world(), "MainMenu");
}

void LevelSelection::describe(engine::TypeBuilder<LevelSelection>& t) {
    t.field("LockButtons", &LevelSelection::LockButtons)
        .field("SimpleButtons", &LevelSelection::SimpleButtons)
        .field("CompletedImages", &LevelSelection::CompletedImages)
        .field("Gdata", &LevelSelection::Gdata)
        .op("LevelSeletion", &LevelSelection::LevelSeletion)
        .op("LockButton", &LevelSelection::LockButton)
        .op("OnBackClick", &LevelSelection::OnBackClick);
}

}  // namespace game
