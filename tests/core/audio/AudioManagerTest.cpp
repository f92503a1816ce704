/*
 * Drives the sound front AudioManager against a silent AudioSystem and compares what the front
 * remembers with what the system is asked to play. The bank is a small table inside the fixture,
 * and StartProfile supplies the two switches. Requests go through the static AudioManager calls,
 * through the Game switches or through the PlaySound component, and the results are read back from
 * the audio member. A few tests act on that member directly, to part its state from the front's
 * memory.
 */
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class AudioManagerTest : public CoreTest {
protected:
    // Gives nothing for other paths, so these names are the only sounds the tests can use. All
    // three loop, so a started sound does not run out before IsPlaying is asked.
    static std::optional<std::string> Bank(std::string_view path) {
        if (path != "audio/bank.json") return std::nullopt;
        return R"({"sounds": {
            "Play_Music_Home": {"file": "audio/home.wav", "category": "music", "loop": true},
            "Play_Music_Story": {"file": "audio/story.wav", "category": "music", "loop": true},
            "Ui_Loop": {"file": "audio/loop.wav", "category": "effect", "loop": true}}})";
    }

    // The profile with the two switches as given; the sound front reads them on its first call.
    static void StartProfile(bool fxOn, bool musicOn) {
        // Both switches are stored before the component exists, so the profile comes up with them
        // instead of changing them afterwards.
        Game::SetFx(fxOn);
        Game::SetMusic(musicOn);
        engine::Object::Create("Profile").AddComponent<Game>();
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
    // One line for Play and one for PlayMusic: each refused call logs for itself.
    EXPECT_EQ(std::count(Lines().begin(), Lines().end(), "App.Game is null"), 2);
    EXPECT_FALSE(AudioManager::Initialized());

    StartProfile(true, true);
    // The refused request above left lastMusic empty. Had it been remembered, this one would count
    // as a repeat of the same track and stay silent.
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_TRUE(AudioManager::Initialized());
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
}

TEST_F(AudioManagerTest, TheProfilesSwitchesAreReadOnFirstUseAndFollowedOnce) {
    StartProfile(true, false);
    AudioManager::Play("Ui_Loop");
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_TRUE(audio.IsPlaying("Ui_Loop"));
    EXPECT_EQ(audio.CurrentMusic(), "") << "music was off in the profile";
    AudioManager::PlayMusic("Play_Music_Story");

    // Nothing calls AudioManager here: the profile's setter passes the change on, and the front
    // starts the track asked for last, the story one and not the home one.
    Game::SetMusic(true);
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Story"));
    Game::SetFx(false);
    EXPECT_FALSE(audio.AmbienceEnabled());
    audio.StopMusic();
    AudioManager::Play("Ui_Loop");
    EXPECT_FALSE(Logged("App.Game is null"));
}

TEST_F(AudioManagerTest, MusicOffRemembersTheTrackAndSwitchingOnStartsIt) {
    StartProfile(true, false);
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_EQ(audio.CurrentMusic(), "");
    EXPECT_EQ(AudioManager::lastMusic(), "Play_Music_Home");
    AudioManager::OnMusicChange(true);
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
    AudioManager::OnMusicChange(false);
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home"));
}

TEST_F(AudioManagerTest, TheSameTrackTwiceIsAskedForOnce) {
    StartProfile(true, true);
    AudioManager::PlayMusic("Play_Music_Home");
    // Stops the music behind the front's back. The front still remembers the home track, so the
    // next request for it is dropped; only after another track has been asked for does the home
    // track count as new.
    audio.StopMusic();
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home")) << "not restarted";
    AudioManager::PlayMusic("Play_Music_Story");
    AudioManager::PlayMusic("Play_Music_Home");
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
}

TEST_F(AudioManagerTest, EffectsOffSilenceLaterEffectsAndTheButtonComponentPlaysOne) {
    StartProfile(false, true);
    auto& button = engine::Object::Create("Button").AddComponent<PlaySound>();
    button.sound = "Ui_Loop";
    // Calls the component's method by name through a field binding, the way a scene's button event
    // would reach it.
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
