/*
 * One table pairs each clip field with its name, and both the naming of clips at creation and the
 * registration of fields walk it, so a new row serves both.
 */
#include "game/audio/audio_clips_source.h"

#include <utility>

namespace game {

namespace {

using Field = AudioClipsSource::Clip AudioClipsSource::*;

constexpr std::pair<const char*, Field> kClips[] = {
    {"MainMenuClip", &AudioClipsSource::MainMenuClip},
    {"GamePlayClip", &AudioClipsSource::GamePlayClip},
    {"GenericButtonClip", &AudioClipsSource::GenericButtonClip},
    {"LockedButton", &AudioClipsSource::LockedButton},
    {"LevelFailedClip", &AudioClipsSource::LevelFailedClip},
    {"LevelSuccessClip", &AudioClipsSource::LevelSuccessClip},
    {"PurchaseError", &AudioClipsSource::PurchaseError},
    {"AddCash", &AudioClipsSource::AddCash},
    {"InCafe", &AudioClipsSource::InCafe},
    {"RewardedVideoWatched", &AudioClipsSource::RewardedVideoWatched},
    {"DoorOpenCLose", &AudioClipsSource::DoorOpenCLose},
    {"HelloSirMale", &AudioClipsSource::HelloSirMale},
    {"HelloSirFeMale", &AudioClipsSource::HelloSirFeMale},
};

}  // namespace

void AudioClipsSource::awake() {
    // Unassigned fields are skipped. If two fields hold the same clip object, the name from the
    // later row stays.
    for (const auto& [name, field] : kClips)
        if (engine::AudioClip* c = (this->*field).get()) c->setName(name);
    // Taken only while empty, so a second registry created during the first one's life doesn't
    // replace it.
    if (!Instance) Instance = this;
}

void AudioClipsSource::describe(engine::TypeBuilder<AudioClipsSource>& t) {
    for (const auto& [name, field] : kClips)
        t.field(name, field);
    t.statics("Instance", [] { return Instance; });
}

}  // namespace game
