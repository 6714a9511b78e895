#pragma once
// The audio subsystem: sends the sources' requests to the backend and keeps the journal of
// what was played (the driver's "audio" command): every play, stop and one-shot that a
// switched-on source made, with the source's label and the clip's name. Only the latest
// events are kept, so a long session's journal stays the same size.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace engine {

struct AudioEvent {
    std::string source;
    std::string op;  // "play", "stop", "oneshot"
    std::string clip;
};

class AudioSystem : public Subsystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    void setBackend(std::unique_ptr<AudioBackend> b);

    // The kept events; events()[0] is event number dropped() of the run.
    const std::deque<AudioEvent>& events() const { return events_; }
    size_t dropped() const { return dropped_; }
    void record(AudioEvent e) {
        events_.push_back(std::move(e));
        if (events_.size() > kKept) {
            events_.pop_front();
            ++dropped_;
        }
    }

    VoiceId newVoice() { return ++nextVoice_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }

  private:
    std::unique_ptr<AudioBackend> backend_;
    static constexpr size_t kKept = 10000;
    std::deque<AudioEvent> events_;
    size_t dropped_ = 0;
    VoiceId nextVoice_ = 0;
    bool paused_ = false;
};

void installAudio(World& world);

}  // namespace engine
