// The sound manager and the clip registry: one flag behind every request, two toggles that
// write it, the stored setting, and the registry that names the clips.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "game/audio/audio_clips_source.h"
#include "game/audio/register_types.h"
#include "game/audio/sound_manager.h"
#include "tests/platform/fixture.h"
#include "tests/platform/wav.h"

using namespace platform_tests;
using game::AudioClipsSource;
using game::SoundManager;

namespace {

struct Launch {
    EngineWorld w{game::registerAudioTypes};
    engine::AudioSystem* audio = nullptr;
    size_t seen = 0;

    explicit Launch(const std::string& prefsText = "") {
        if (!prefsText.empty()) w.world().prefs().setString("sounds_settings_key", prefsText);
        std::string clips;
        for (const char* name : {"MainMenuClip", "GamePlayClip", "InCafe", "GenericButtonClip",
                                 "AddCash", "LevelSuccessClip"}) {
            w.dir.write(std::string("audio/") + name + ".wav",
                        makeWav(1, 16, 1, 8000, std::vector<double>(4000, 0.2)));
            clips += std::string(clips.empty() ? "" : ", ") + "\"" + name + "\": \"audio/" + name +
                     ".wav\"";
        }
        w.dir.write("scenes/Menu.json", R"({"objects": [{"name": "Clips", "components": [
            {"type": "AudioClipsSource", )" +
                                            clips + "}]}]}");
        w.world().loadScene("Menu");
        audio = w.world().get<engine::AudioSystem>();
    }
    SoundManager& sm() { return *SoundManager::Instance(w.world()); }
    AudioClipsSource& clips() { return *AudioClipsSource::Instance; }
    // The events since the last call, as "source:op:clip ...".
    std::string heard() {
        std::string s;
        for (size_t i = seen; i < audio->events().size(); ++i) {
            const auto& e = audio->events()[i];
            s += e.source + ":" + e.op + ":" + e.clip + " ";
        }
        seen = audio->events().size();
        return s;
    }
};

}  // namespace

TEST(SoundManager, IsCreatedOnFirstUseAndKept) {
    Launch l;
    size_t before = l.w.world().log().size();
    SoundManager* first = SoundManager::Instance(l.w.world());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "(singleton) SoundManager");
    EXPECT_TRUE(l.w.world().isPersistent(&first->gameObject()));
    auto lines = l.w.world().log().linesSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.rfind("[Singleton] An instance of SoundManager", 0), 0u);
    // Its two sources: effects first, then music, both at the defaults.
    ASSERT_TRUE(first->_FGAudioSource && first->_BGAudioSource);
    auto sources = first->gameObject().getComponents<engine::AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], first->_FGAudioSource.get());
    EXPECT_FALSE(first->_BGAudioSource->loop);
    EXPECT_FLOAT_EQ(first->_BGAudioSource->volume, 1);
    EXPECT_EQ(SoundManager::Instance(l.w.world()), first);
    EXPECT_EQ(l.w.world().log().size(), before + 1);
}

TEST(SoundManager, TurningEffectsOffLeavesTheMusicButStopsEveryRequest) {
    Launch l;
    l.sm().PlayBackgroundMusic(l.clips().MainMenuClip);
    l.sm().EffectsEnabled(false);
    EXPECT_TRUE(l.sm()._BGAudioSource->isPlaying());
    EXPECT_EQ(l.heard(), "music:play:MainMenuClip ");
    // The next scene asks for its music, clicks and cash sounds: nothing changes.
    l.sm().PlayBackgroundMusic(l.clips().GamePlayClip);
    l.sm().PlayEffect(l.clips().GenericButtonClip);
    l.sm().PlayEffect(l.clips().AddCash);
    l.sm().StopBackgroundMusic(l.clips().MainMenuClip);
    EXPECT_EQ(l.heard(), "");
    EXPECT_TRUE(l.sm()._BGAudioSource->isPlaying());
    EXPECT_EQ(l.sm()._BGAudioSource->clip.get(), l.clips().MainMenuClip.get());
}

TEST(SoundManager, TurningMusicOffSilencesItAndEffectsOnRestoresOnlyEffects) {
    Launch l;
    l.sm().PlayBackgroundMusic(l.clips().MainMenuClip);
    l.heard();
    l.sm().MusicEnabled(false);
    EXPECT_FALSE(l.sm()._BGAudioSource->isPlaying());
    l.sm().PlayEffect(l.clips().GenericButtonClip);
    EXPECT_EQ(l.heard(), "");
    l.sm().EffectsEnabled(true);
    l.sm().PlayEffect(l.clips().GenericButtonClip);
    l.sm().PlayBackgroundMusic(l.clips().GamePlayClip);
    // The effect plays; the music source is still switched off, so the music stays silent.
    EXPECT_EQ(l.heard(), "effects:oneshot:GenericButtonClip ");
    EXPECT_FALSE(l.sm()._BGAudioSource->isPlaying());
}

TEST(SoundManager, StoppingAnyMusicClipStopsWhatPlaysAndEffectsOverlap) {
    Launch l;
    l.sm().PlayBackgroundMusic(l.clips().GamePlayClip);
    l.sm().StopBackgroundMusic(l.clips().InCafe);
    EXPECT_FALSE(l.sm()._BGAudioSource->isPlaying());
    l.sm().PlayEffect(l.clips().LevelSuccessClip);
    l.sm().PlayEffect(l.clips().AddCash);
    l.sm().PlayEffect(engine::AssetRef<engine::AudioClip>());  // an unassigned field
    EXPECT_EQ(l.heard(),
              "music:play:GamePlayClip music:stop:InCafe effects:oneshot:LevelSuccessClip "
              "effects:oneshot:AddCash ");
    // A music clip that is already playing starts again from the top.
    l.sm().PlayBackgroundMusic(l.clips().InCafe);
    l.w.tw.seconds(0.4);
    l.sm().PlayBackgroundMusic(l.clips().InCafe);
    EXPECT_EQ(l.heard(), "music:play:InCafe music:play:InCafe ");
    EXPECT_TRUE(l.sm()._BGAudioSource->loop);
}

TEST(SoundManager, TheFlagStartsTrueUnlessTheSettingWasPersisted) {
    struct Case {
        const char* stored;  // "" = absent
        bool flag;
    };
    const Case cases[] = {
        {"", true}, {"False", false}, {"false", false}, {"TRUE", true}, {"maybe", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Launch l(c.stored);
        EXPECT_EQ(l.sm()._soundEnabled, c.flag);
    }
    // Toggling alone writes nothing: the next launch starts true again.
    testing_support::TempDir data;
    {
        EngineWorld first(game::registerAudioTypes, data.path());
        SoundManager* sm = SoundManager::Instance(first.world());
        sm->MusicEnabled(false);
        EXPECT_FALSE(first.world().prefs().hasKey("sounds_settings_key"));
        sm->PersistSetting();
    }
    EngineWorld again(game::registerAudioTypes, data.path());
    EXPECT_EQ(again.world().prefs().getString("sounds_settings_key"), "False");
    EXPECT_FALSE(SoundManager::Instance(again.world())->_soundEnabled);
}

TEST(AudioClipsSource, RegistersWhenNoneIsLiveAndNamesItsClips) {
    Launch l;
    AudioClipsSource* first = AudioClipsSource::Instance.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GamePlayClip->name(), "GamePlayClip");
    EXPECT_FALSE(first->HelloSirMale);  // unassigned fields stay empty
    // A second registry in the same scene does not take over the live one ...
    engine::GameObject* other = l.w.world().createObject("Other");
    other->addComponent<AudioClipsSource>();
    EXPECT_EQ(AudioClipsSource::Instance.get(), first);
    // ... but the next scene's does, once the old one is gone.
    l.w.world().loadScene("Menu");
    ASSERT_TRUE(AudioClipsSource::Instance);
    EXPECT_NE(AudioClipsSource::Instance.get(), first);
}
