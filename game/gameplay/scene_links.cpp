/*
 * Gives gameplay code null-checked access to the managers. The instances are looked up again on
 * each call and never cached here, so a manager that appears or goes away between calls is
 * noticed. The three sound helpers differ just in the action they hand to withClip.
 */
#include "game/gameplay/scene_links.h"

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_manager.h"
#include "game/online/cloud_profile_manager.h"
#include "game/state/game_manager.h"

namespace game::links {

int currentLevel() {
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->Level : 0;
}

// The pointer is borrowed and can be null, so callers test it before use.
GameData* record(const engine::AssetRef<GameData>& own) {
    if (own) return own.get();
    GameManager* gm = GameManager::instance.get();
    return gm && gm->Gdata ? gm->Gdata.get() : nullptr;
}

void sendRecord(engine::World& world) {
    if (CloudProfileManager* cloud = CloudProfileManager::Instance.get()) {
        cloud->SendGameData();
        return;
    }
    world.log().warning("No cloud profile manager is running: the record was not saved");
}

namespace {

// The clip is named by a pointer to member and read with clips->*clip only once the registry is
// known to exist. Callers can therefore name a clip without holding the registry themselves.
template <class F>
void withClip(engine::World& world, ClipField clip, F&& f) {
    AudioClipsSource* clips = AudioClipsSource::Instance.get();
    if (!clips) return;  // a scene without sounds
    if (SoundManager* sound = SoundManager::Instance(world)) f(*sound, clips->*clip);
}

}  // namespace

void playEffect(engine::World& world, ClipField clip) {
    withClip(world, clip,
             [](SoundManager& s, const AudioClipsSource::Clip& c) { s.PlayEffect(c); });
}

void playMusic(engine::World& world, ClipField clip) {
    withClip(world, clip,
             [](SoundManager& s, const AudioClipsSource::Clip& c) { s.PlayBackgroundMusic(c); });
}

void stopMusic(engine::World& world, ClipField clip) {
    withClip(world, clip,
             [](SoundManager& s, const AudioClipsSource::Clip& c) { s.StopBackgroundMusic(c); });
}

void setActive(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

engine::GameObject* findWorldObject(engine::World& world, std::string_view name) {
    // If the matches are all user-interface objects, the result is null, the same as for no match.
    for (engine::GameObject* o : world.findAllNamed(name, false))
        if (!o->getComponent<engine::RectTransform>()) return o;
    return nullptr;
}

}  // namespace game::links
