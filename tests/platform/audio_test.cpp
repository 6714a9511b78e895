// Clips from WAV files (and the silence that stands in for a bad one), audio sources, and
// what reaches the backend and the audio journal.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/platform/fixture.h"
#include "tests/platform/wav.h"

using namespace platform_tests;

// Checks sound from the bytes of a WAV file up to the calls the audio backend receives. The first
// tests decode generated files directly, then load good and bad ones through the world's assets,
// where a failure must still yield a clip. The later tests share a fixture that loads a scene with
// one source and swaps in a recording backend. They compare two records of the same actions: the
// audio system's events and the backend's calls.
TEST(Wav, DecodesTheCommonEncodings) {
    struct Case {
        const char* name;
        int format, bits, channels;
        std::vector<double> samples;  // -1..1
    };
    const Case cases[] = {
        {"8-bit mono", 1, 8, 1, {0, 0.5, -0.5}},
        {"16-bit stereo", 1, 16, 2, {0.25, -0.25, 1, -1}},
        {"24-bit mono", 1, 24, 1, {0.5, -0.75}},
        {"32-bit float mono", 3, 32, 1, {0.5, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        auto clip = engine::decodeWav(makeWav(c.format, c.bits, c.channels, 22050, c.samples), err);
        ASSERT_TRUE(clip) << err;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), 22050);
        // Must hold before the loop below, which indexes both lists by the same counter.
        ASSERT_EQ(clip->samples().size(), c.samples.size());
        // The clip holds 16-bit values, so full scale 1 comes back a little under 1. The tolerance
        // also covers 8-bit input, whose steps are 1/128, about 0.008.
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_NEAR(clip->samples()[i] / 32768.0, c.samples[i], 0.01);
        // Length counts frames, not samples: the stereo case has 4 samples in 2 channels, so 2
        // frames / 22050.
        EXPECT_NEAR(clip->length(), static_cast<double>(c.samples.size() / c.channels) / 22050,
                    1e-9);
    }
}

TEST(Wav, MissingAndBrokenFilesGiveOneLineAndSilence) {
    EngineWorld w;
    std::string okWav = makeWav(1, 16, 1, 8000, std::vector<double>(800, 0.1));
    w.dir.write("audio/Good.wav", okWav);
    w.dir.write("audio/Text.wav", "this is not a sound");
    w.dir.write("audio/Cut.wav", okWav.substr(0, 44));  // the header, no samples
    struct Case {
        const char* path;
        const char* reason;  // empty: loads
    };
    const Case cases[] = {{"audio/Good.wav", ""},
                          {"audio/Missing.wav", "can't read the file"},
                          {"audio/Text.wav", "not a WAV file"},
                          {"audio/Cut.wav", "no sound data"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        size_t before = w.world().log().size();
        auto clip = w.world().assets().load<engine::AudioClip>(c.path);
        ASSERT_TRUE(clip);  // the game always gets a clip
        // Drops the 6 characters of "audio/" and the 4 of ".wav": "audio/Good.wav" has 14, so 4
        // are kept, "Good".
        std::string stem = std::string(c.path).substr(6, std::string(c.path).size() - 10);
        EXPECT_EQ(clip->name(), stem);
        if (!*c.reason) {
            EXPECT_NEAR(clip->length(), 0.1, 1e-9);
            EXPECT_EQ(w.world().log().size(), before);
            continue;
        }
        EXPECT_TRUE(clip->isSilentPlaceholder());
        EXPECT_EQ(clip->length(), 0);
        // Stops the test if no line was added, since the next check reads the first new line.
        ASSERT_EQ(w.world().log().size(), before + 1);
        EXPECT_EQ(w.world().log().linesSince(before)[0].text,
                  "Audio clip not loaded: " + w.dir.path() + "/" + c.path + " (" + c.reason + ")");
        // Loaded once: asking again logs nothing more.
        w.world().assets().load<engine::AudioClip>(c.path);
        EXPECT_EQ(w.world().log().size(), before + 1);
    }
}

namespace {

// Holds a world with one AudioSource labelled "music". The clips are written before the scene
// loads because the scene names Tune by its path. Tune lasts 8000 / 8000 = 1 s and Ding 0.1 s.
struct Sources : ::testing::Test {
    EngineWorld w;
    engine::RecordingAudioBackend* backend = nullptr;
    engine::AudioSystem* audio = nullptr;
    engine::AudioSource* src = nullptr;
    void SetUp() override {
        w.dir.write("audio/Tune.wav", makeWav(1, 16, 1, 8000, std::vector<double>(8000, 0.1)));
        w.dir.write("audio/Ding.wav", makeWav(1, 16, 1, 8000, std::vector<double>(800, 0.1)));
        ASSERT_TRUE(w.scene(R"({"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "audio/Tune.wav", "label": "music"}]})"));
        audio = w.world().get<engine::AudioSystem>();
        auto b = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before the move, because the audio system owns the backend from
        // then on.
        backend = b.get();
        audio->setBackend(std::move(b));
        // Drops whatever was recorded while the backend was installed, so the tests can count
        // calls from zero.
        backend->clear();
        src = w.get<engine::AudioSource>("Speaker");
    }
    std::string journal() {
        std::string s;
        for (const auto& e : audio->events())
            s += e.source + ":" + e.op + ":" + e.clip + " ";
        return s;
    }
};

}  // namespace

TEST_F(Sources, PlayStopAndOverlappingOneShotsAreJournalled) {
    auto ding = w.world().assets().load<engine::AudioClip>("audio/Ding.wav");
    src->play();
    src->playOneShot(ding);
    src->playOneShot(ding);
    EXPECT_TRUE(src->isPlaying());
    w.tw.seconds(0.5);
    EXPECT_TRUE(src->isPlaying());
    // 0.5 + 0.6 = 1.1 s have now passed, just over Tune's length.
    w.tw.seconds(0.6);
    EXPECT_FALSE(src->isPlaying());  // the one-second clip is over
    src->loop = true;
    src->play();
    w.tw.seconds(3);
    EXPECT_TRUE(src->isPlaying());
    src->stop();
    EXPECT_FALSE(src->isPlaying());
    // The first play has no stop entry: a clip that runs out by itself is not journalled, and
    // neither are the loop's repeats.
    EXPECT_EQ(journal(),
              "music:play:Tune music:oneshot:Ding music:oneshot:Ding music:play:Tune "
              "music:stop:Tune ");
    ASSERT_EQ(backend->calls().size(), 5u);
    EXPECT_EQ(backend->calls()[1].voice, backend->calls()[0].voice);  // the source's voice
    // Call 3 is the second play, after the two one-shots, and the first one made with loop set.
    EXPECT_TRUE(backend->calls()[3].loop);
}

TEST_F(Sources, ASwitchedOffSourceIsSilent) {
    src->loop = true;
    src->play();
    src->setEnabled(false);
    // Switching it off stopped it at the backend.
    ASSERT_EQ(backend->calls().size(), 2u);
    EXPECT_EQ(backend->calls()[1].op, "stop");
    EXPECT_FALSE(src->isPlaying());
    // Counted after the switch-off, so only the requests made while disabled could raise it.
    size_t events = audio->events().size();
    src->play();
    src->playOneShot(src->clip);
    EXPECT_EQ(audio->events().size(), events);  // nothing asked of it is heard
    EXPECT_EQ(backend->calls().size(), 2u);
    // On again: silent until asked to play.
    src->setEnabled(true);
    EXPECT_FALSE(src->isPlaying());
    src->play();
    EXPECT_TRUE(src->isPlaying());
}
