#pragma once
// The settings window's second page: look speed and inversion, music and effects volume,
// the frame-rate cap and full screen. Every change is kept in the preferences and takes
// effect at once; the labels show what is set.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"
#include "engine/ui/graphic.h"
#include "game/state/player_settings.h"

namespace game {

class ControlsPanel : public engine::Component {
  public:
    engine::Ref<engine::Text> LookValue;
    engine::Ref<engine::Text> InvertValue;
    engine::Ref<engine::Text> MusicValue;
    engine::Ref<engine::Text> EffectsValue;
    engine::Ref<engine::Text> FrameRateValue;
    engine::Ref<engine::Text> FullScreenValue;

    void onEnable() override;

    void LookSlower() {
        change([](PlayerSettings& s) { --s.lookSpeed; });
    }
    void LookFaster() {
        change([](PlayerSettings& s) { ++s.lookSpeed; });
    }
    void ToggleInvertLook() {
        change([](PlayerSettings& s) { s.invertLook = !s.invertLook; });
    }
    void MusicQuieter() {
        change([](PlayerSettings& s) { --s.musicVolume; });
    }
    void MusicLouder() {
        change([](PlayerSettings& s) { ++s.musicVolume; });
    }
    void EffectsQuieter() {
        change([](PlayerSettings& s) { --s.effectsVolume; });
    }
    void EffectsLouder() {
        change([](PlayerSettings& s) { ++s.effectsVolume; });
    }
    void NextFrameRate();  // 30, 60, no cap, 30...
    void ToggleFullScreen() {
        change([](PlayerSettings& s) { s.fullScreen = !s.fullScreen; });
    }

    static void describe(engine::TypeBuilder<ControlsPanel>& t);

  private:
    PlayerSettings current() const;
    template <class F>
    void change(F edit) {
        PlayerSettings s = current();
        edit(s);
        commit(s);
    }
    void commit(PlayerSettings s);
    void show(const PlayerSettings& s);
};

}  // namespace game
