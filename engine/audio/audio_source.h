#pragma once
// A sound player on an object: one clip at a time (play, stop, loop, volume) plus
// overlapping one-shots; stop() ends both. A switched-off source (or one on an inactive object) is
// silent: requests to it do nothing, and switching it off stops what it plays. isPlaying() follows
// the clip's length on the game's real-time clock (a looping clip plays until stopped), so it is
// the same headless and windowed.
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace engine {

class AudioSource : public Component {
  public:
    AssetRef<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    // What audio reports call this source ("music", "effects"); empty: the object's name.
    std::string label;

    void play();
    void stop();
    void playOneShot(AudioClip* clip, float volumeScale = 1);
    void playOneShot(const AssetRef<AudioClip>& c, float volumeScale = 1) {
        playOneShot(c.get(), volumeScale);
    }
    bool isPlaying() const;
    void setVolume(float v);

    void setClip(AudioClip* c) {
        clip = c ? AssetRef<AudioClip>(c, c->name()) : AssetRef<AudioClip>();
    }
    void setClip(const AssetRef<AudioClip>& c) { clip = c; }
    AudioClip* getClip() const { return clip.get(); }

    const std::string& reportName() const;

    void start() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<AudioSource>& t);

  private:
    void silence();
    bool playing_ = false;
    double startedAt_ = 0;
    double clipLength_ = 0;
    VoiceId voice_ = 0;
    bool oneShots_ = false;
};

}  // namespace engine
