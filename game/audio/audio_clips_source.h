#pragma once
// The clip registry of a scene: the named clips any part of the game plays through the
// sound manager (AudioClipsSource::Instance->GamePlayClip). The first registry of a run
// registers itself; each scene's registry takes over once the previous one is gone.
// Audio reports name a clip by its field here: on creation every assigned clip is given
// its field's name.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_builder.h"

namespace game {

class AudioClipsSource : public engine::Component {
  public:
    using Clip = engine::AssetRef<engine::AudioClip>;

    static inline engine::Ref<AudioClipsSource> Instance;

    Clip MainMenuClip;
    Clip GamePlayClip;
    Clip GenericButtonClip;
    Clip LockedButton;
    Clip LevelFailedClip;
    Clip LevelSuccessClip;
    Clip PurchaseError;
    Clip AddCash;
    Clip InCafe;
    Clip RewardedVideoWatched;
    Clip DoorOpenCLose;
    Clip HelloSirMale;
    Clip HelloSirFeMale;

    void awake() override;

    static void describe(engine::TypeBuilder<AudioClipsSource>& t);
};

}  // namespace game
