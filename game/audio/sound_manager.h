#pragma once
// All of the game's music and sound effects go through this one persistent manager: a
// music source that loops one clip at a time and an effects source that plays clips once,
// overlapping. One flag gates every play and stop request; both settings toggles write it.
// Created on first use by Singleton<SoundManager>::Instance and kept for the whole run
// (never placed in a scene).
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "game/state/singleton.h"

namespace game {

class SoundManager : public Singleton<SoundManager> {
  public:
    static constexpr const char* sounds_settings_key = "sounds_settings_key";

    bool _soundEnabled = true;
    engine::Ref<engine::AudioSource> _BGAudioSource;
    engine::Ref<engine::AudioSource> _FGAudioSource;

    void awake() override;

    void PlayBackgroundMusic(engine::AudioClip* clip);
    void StopBackgroundMusic(engine::AudioClip* clip);
    void PlayEffect(engine::AudioClip* clip);
    void PlayBackgroundMusic(const engine::AssetRef<engine::AudioClip>& clip) {
        PlayBackgroundMusic(clip.get());
    }
    void StopBackgroundMusic(const engine::AssetRef<engine::AudioClip>& clip) {
        StopBackgroundMusic(clip.get());
    }
    void PlayEffect(const engine::AssetRef<engine::AudioClip>& clip) { PlayEffect(clip.get()); }

    // The settings toggles. Both write the one flag; each also switches its own source.
    void MusicEnabled(bool v);
    void EffectsEnabled(bool v);
    bool MusicEnabled() const { return _soundEnabled; }
    bool EffectsEnabled() const { return _soundEnabled; }
    void PersistSetting();
    // Music and effects loudness, 0..1 (the player's settings; applied at start too).
    void SetVolumes(float music, float effects);

    static void describe(engine::TypeBuilder<SoundManager>& t);
};

}  // namespace game
