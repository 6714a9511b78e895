/*
 * Creates two audio sources on its own object, restores the sound flag and the volumes from the
 * preferences, and passes play and stop requests on to those sources. awake has to run first,
 * since a request that finds no source is dropped. The toggles change the flag in memory only;
 * PersistSetting is what writes it back for the next run.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/state/player_settings.h"

namespace game {

namespace {

// "True"/"False" in any letter case; anything else is no answer.
bool parseFlag(std::string text, bool& out) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char can be negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

}  // namespace

void SoundManager::awake() {
    engine::GameObject& o = gameObject();
    _FGAudioSource = o.addComponent<engine::AudioSource>();
    _BGAudioSource = o.addComponent<engine::AudioSource>();
    if (_FGAudioSource) _FGAudioSource->label = "effects";
    if (_BGAudioSource) _BGAudioSource->label = "music";
    // The current flag is the fallback, so a run with nothing stored keeps it. A stored "TRUE"
    // turns sound on; a stored "1" is no answer and changes nothing.
    std::string stored =
        world().prefs().getString(sounds_settings_key, _soundEnabled ? "True" : "False");
    bool flag = true;
    if (parseFlag(stored, flag)) _soundEnabled = flag;
    PlayerSettings settings = PlayerSettings::load(world().prefs(), 60);
    SetVolumes(settings.musicGain(), settings.effectsGain());
}

void SoundManager::SetVolumes(float music, float effects) {
    if (engine::AudioSource* src = _BGAudioSource.get()) src->setVolume(music);
    if (engine::AudioSource* src = _FGAudioSource.get()) src->setVolume(effects);
}

void SoundManager::PlayBackgroundMusic(engine::AudioClip* clip) {
    engine::AudioSource* src = _BGAudioSource.get();
    // A refused request isn't remembered: a clip asked for while the flag is off has to be asked
    // for again once it is on.
    if (!_soundEnabled || !clip || !src) return;
    src->setClip(clip);
    src->loop = true;
    src->play();
}

void SoundManager::StopBackgroundMusic(engine::AudioClip* clip) {
    engine::AudioSource* src = _BGAudioSource.get();
    if (!_soundEnabled || !clip || !src) return;
    // The clip decides nothing: whatever plays stops.
    src->setClip(clip);
    src->loop = true;
    src->stop();
}

void SoundManager::PlayEffect(engine::AudioClip* clip) {
    engine::AudioSource* src = _FGAudioSource.get();
    if (!_soundEnabled || !clip || !src) return;
    src->playOneShot(clip, 1.0f);
}

// The last toggle called decides the flag. After MusicEnabled(false) and then EffectsEnabled(true)
// the flag is true again, while the music source itself stays disabled until MusicEnabled(true).
void SoundManager::MusicEnabled(bool v) {
    _soundEnabled = v;
    if (engine::AudioSource* src = _BGAudioSource.get()) src->setEnabled(v);
}

void SoundManager::EffectsEnabled(bool v) {
    _soundEnabled = v;
    if (engine::AudioSource* src = _FGAudioSource.get()) src->setEnabled(v);
}

void SoundManager::PersistSetting() {
    engine::Preferences& prefs = world().prefs();
    // These are the two words parseFlag accepts when the setting is read back in awake.
    prefs.setString(sounds_settings_key, _soundEnabled ? "True" : "False");
    prefs.save();
}

void SoundManager::describe(engine::TypeBuilder<SoundManager>& t) {
    // The casts pick the setters: both names also have a getter overload, so a bare member address
    // would be ambiguous.
    t.field("_soundEnabled", &SoundManager::_soundEnabled)
        .field("_BGAudioSource", &SoundManager::_BGAudioSource)
        .field("_FGAudioSource", &SoundManager::_FGAudioSource)
        .op("MusicEnabled", static_cast<void (SoundManager::*)(bool)>(&SoundManager::MusicEnabled))
        .op("EffectsEnabled",
            static_cast<void (SoundManager::*)(bool)>(&SoundManager::EffectsEnabled))
        .op("PersistSetting", &SoundManager::PersistSetting);
}

}  // namespace game
