#include "core/audio/AudioManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class AudioManagerTest : public CoreTest {
protected:
    static std::optional<std::string> Bank(std::string_view path) {
        if (path != "audio/bank.json") return std::nullopt;
        return R"({"sounds": {
            "Play_Music_Home": {"file": "audio/home.wav", "category": "music", "loop": true},
            "Play_Music_Story": {"file": "audio/story.wav", "category": "music", "loop": true},
            "Ui_Loop": {"file": "audio/loop.wav", "category": "effect", "loop": true}}})";
    }

    // Silent: the system keeps its state and plays nothing.
    engine::AudioSystem audio{&AudioManagerTest::Bank, false};
};

TEST_F(AudioManagerTest, BeforeTheProfileNothingPlays) {
    AudioManager::Play("Ui_Loop");
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_FALSE(audio.IsPlaying("Ui_Loop"));
    EXPECT_EQ(audio.CurrentMusic(), "");
    EXPECT_EQ(AudioManager::lastMusic(), "");
    EXPECT_EQ(std::count(Lines().begin(), Lines().end(), "App.Game is null"), 2);
}

TEST_F(AudioManagerTest, MusicOffRemembersTheTrackAndSwitchingOnStartsIt) {
    AudioManager::Initialize(true, false);
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_EQ(audio.CurrentMusic(), "");
    EXPECT_EQ(AudioManager::lastMusic(), "Play_Music_Home");
    AudioManager::OnMusicChange(true);
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
    AudioManager::OnMusicChange(false);
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home"));
}

TEST_F(AudioManagerTest, TheSameTrackTwiceIsAskedForOnce) {
    AudioManager::Initialize(true, true);
    AudioManager::PlayMusic("Play_Music_Home");
    audio.StopMusic();
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home")) << "not restarted";
    AudioManager::PlayMusic("Play_Music_Story");
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
}

TEST_F(AudioManagerTest, EffectsOffSilenceLaterEffectsAndTheButtonComponentPlaysOne) {
    AudioManager::Initialize(false, true);
    PlaySound& button = engine::Object::Create("Button").AddComponent<PlaySound>();
    button.sound = "Ui_Loop";
    const auto press = [&button] {
        auto invoke = engine::Fields::ForInvoke("PlaySoundEvent", "");
        button.Bind(invoke);
    };
    press();
    EXPECT_FALSE(audio.IsPlaying("Ui_Loop"));
    AudioManager::OnFxChange(true);
    EXPECT_TRUE(audio.AmbienceEnabled());
    press();
    EXPECT_TRUE(audio.IsPlaying("Ui_Loop"));
    AudioManager::OnFxChange(false);
    EXPECT_FALSE(audio.AmbienceEnabled());
}

}  // namespace
}  // namespace core::testing
