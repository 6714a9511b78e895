/*
 * Counts real seconds and compares them with the length to decide whether the card still plays;
 * enabling starts the count again.
 */
#include "engine/render/video_player.h"

#include "engine/core/world.h"

namespace engine {

bool VideoPlayer::isPlaying() const {
    // The end is exclusive: with length 9 and no loop, 8.99 still plays and 9 does not.
    return isActiveAndEnabled() && (loop || time_ < length);
}

void VideoPlayer::play() {
    // Rewinds by hand when already enabled, so a second call restarts without relying on onEnable.
    if (enabled()) time_ = 0;
    setEnabled(true);
}

void VideoPlayer::onEnable() {
    time_ = 0;
}

void VideoPlayer::update(float) {
    // A video runs on the wall clock, whatever the game's time scale.
    time_ += world().time().unscaledDeltaTime();
}

void VideoPlayer::describe(TypeBuilder<VideoPlayer>& t) {
    t.field("length", &VideoPlayer::length)
        .field("loop", &VideoPlayer::loop)
        .field("title", &VideoPlayer::title)
        .field("subtitle", &VideoPlayer::subtitle)
        .field("backgroundColor", &VideoPlayer::backgroundColor)
        .field("accentColor", &VideoPlayer::accentColor)
        .op("Play", &VideoPlayer::play)
        .op("Stop", &VideoPlayer::stop);
}

}  // namespace engine
