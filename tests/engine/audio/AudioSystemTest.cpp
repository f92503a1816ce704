/*
 * Tests the sound system on content held in memory: a JSON bank and short generated WAV files
 * reach it through a reader function, so nothing is read from disk. The parameterised tests run
 * once with SDL's dummy device and once with no device, and expect the same answers except for
 * one-shot effects. They follow what is remembered while music or ambience is switched off. The
 * last test names a driver that does not exist and then sets the dummy one again for whatever runs
 * later.
 */
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"

namespace {

using engine::AudioSystem;
using engine::SoundCategory;

// A mono 16-bit WAV of that many seconds of a quiet square wave.
std::string Wave(double seconds) {
    constexpr std::uint32_t RATE = 22050;
    const auto samples = static_cast<std::uint32_t>(seconds * RATE);
    std::string bytes;
    // Appends the low bytes of a value, lowest first, as WAV files need: 22050 is 0x5622 and
    // becomes 22 56.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file. Half a second is 11025 samples or
    // 22050 bytes of data, which gives 22086.
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    // In order: the size of this chunk, 1 for plain PCM, one channel, samples per second, bytes
    // per second, bytes per sample and bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(RATE, 4), put(RATE * 2, 4), put(2, 2), put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    // The level changes every 50 samples, so a full wave takes 100 and sounds at about 220 Hz.
    // 0xFFFF - 200 reads as -201 in signed 16 bits.
    for (std::uint32_t i = 0; i < samples; ++i) put((i / 50) % 2 ? 200 : 0xFFFF - 200, 2);
    return bytes;
}

const std::map<std::string, std::string, std::less<>>& Content() {
    // Built once, on first use. Two entries are wrong on purpose: one has a volume of 7, which is
    // clamped, and "Broken" has an unknown category and must be dropped with a warning.
    static const std::map<std::string, std::string, std::less<>> files = {
        {"audio/bank.json", R"({"sounds":{
            "Ui_Tap_Basic":{"file":"audio/Ui_Tap_Basic.wav","category":"effect","loop":false,"volume":0.8},
            "Play_Music_Home":{"file":"audio/Play_Music_Home.wav","category":"music","loop":true,"volume":1},
            "Play_Music_Story":{"file":"audio/Play_Music_Story.wav","category":"music","loop":true,"volume":7},
            "Rain":{"file":"audio/Rain.wav","category":"ambience","loop":true,"volume":0.5},
            "Broken":{"file":"audio/Broken.wav","category":"noise"}}})"},
        {"audio/Ui_Tap_Basic.wav", Wave(2)},
        {"audio/Play_Music_Home.wav", Wave(0.5)},
        {"audio/Play_Music_Story.wav", Wave(0.5)},
        {"audio/Rain.wav", Wave(0.5)},
    };
    return files;
}

std::optional<std::string> ReadContent(std::string_view path) {
    const auto found = Content().find(path);
    return found == Content().end() ? std::nullopt : std::optional(found->second);
}

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Each case runs with the dummy sound device and with none: the answers must not differ.
class AudioSystemTest : public testing::TestWithParam<bool> {
protected:
    // Has to happen before the first AudioSystem is built, since SDL picks its driver when audio
    // starts.
    static void SetUpTestSuite() { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
    bool Device() const { return GetParam(); }
};

TEST_P(AudioSystemTest, ReadsTheBankAndWarnsOnceAboutAnUnknownName) {
    // Capturing starts before the constructor so that it also catches the warning about the bank's
    // bad entry.
    testing::internal::CaptureStderr();
    AudioSystem audio(ReadContent, Device());
    audio.Play("Missing_Sound");
    audio.Play("Missing_Sound");
    audio.PlayMusic("Missing_Sound");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "Missing_Sound"), 1u) << log;
    EXPECT_EQ(Count(log, "\"Broken\""), 1u) << log;
    EXPECT_FALSE(audio.IsPlaying("Missing_Sound"));
    EXPECT_EQ(audio.HasDevice(), Device());
    EXPECT_EQ(AudioSystem::Instance(), &audio);

    ASSERT_NE(audio.Find("Rain"), nullptr);
    EXPECT_EQ(audio.Find("Rain")->category, SoundCategory::Ambience);
    EXPECT_TRUE(audio.Find("Rain")->loop);
    EXPECT_FLOAT_EQ(audio.Find("Rain")->volume, 0.5f);
    EXPECT_FLOAT_EQ(audio.Find("Play_Music_Story")->volume, 1);  // clamped
    EXPECT_FALSE(audio.Find("Ui_Tap_Basic")->loop);
    EXPECT_EQ(audio.Find("Broken"), nullptr);
}

TEST_P(AudioSystemTest, PlaysOneMusicAtATimeAndRemembersItWhileMusicIsOff) {
    AudioSystem audio(ReadContent, Device());
    audio.PlayMusic("Play_Music_Home");
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
    audio.Play("Play_Music_Story");  // a music name given to Play switches the music
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home"));
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Story"));

    // While music is off, the latest request is still remembered: Home is asked for in silence,
    // and Home, not Story, is heard once music is on again.
    audio.EnableMusic(false);
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Story"));
    audio.PlayMusic("Play_Music_Home");
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home"));
    audio.EnableMusic(true);
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Story"));

    // The last argument delays the start by one second. The old music stops and CurrentMusic
    // changes at once, but the new piece is silent after 0.6 s and heard after 1.2 s.
    audio.PlayMusic("Play_Music_Story", 0.5f, 1.0f);
    EXPECT_EQ(audio.CurrentMusic(), "Play_Music_Story");
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Home"));
    audio.Update(0.6f);
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Story"));
    audio.Update(0.6f);
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Story"));
    // Asking again without restarting changes nothing but the volume.
    audio.PlayMusic("Play_Music_Story", 1, 5, false);
    // The delay of 5 is ignored here, because the piece is already playing and is not restarted.
    EXPECT_TRUE(audio.IsPlaying("Play_Music_Story"));

    audio.Stop("Play_Music_Story");
    EXPECT_FALSE(audio.IsPlaying("Play_Music_Story"));
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_P(AudioSystemTest, AmbienceComesBackWhenEnabledAgain) {
    AudioSystem audio(ReadContent, Device());
    audio.Play("Rain");
    // Started twice, yet the single Stop below must silence it.
    audio.Play("Rain");
    EXPECT_TRUE(audio.IsPlaying("Rain"));
    audio.EnableAmbience(false);
    EXPECT_FALSE(audio.IsPlaying("Rain"));
    audio.EnableAmbience(true);
    EXPECT_TRUE(audio.IsPlaying("Rain"));
    audio.Stop("Rain");
    EXPECT_FALSE(audio.IsPlaying("Rain"));

    audio.EnableAmbience(false);
    audio.Play("Rain");
    EXPECT_FALSE(audio.IsPlaying("Rain"));
    audio.EnableAmbience(true);
    EXPECT_TRUE(audio.IsPlaying("Rain"));

    // A one-shot effect is heard only through a device.
    audio.SetVolume(SoundCategory::Effect, 2);
    EXPECT_FLOAT_EQ(audio.Volume(SoundCategory::Effect), 1);
    audio.Play("Ui_Tap_Basic");
    // The sound lasts two seconds, so with a device it is surely still playing when asked.
    EXPECT_EQ(audio.IsPlaying("Ui_Tap_Basic"), Device());
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying("Ui_Tap_Basic"));
    EXPECT_FALSE(audio.IsPlaying("Rain"));
}

INSTANTIATE_TEST_SUITE_P(Device, AudioSystemTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Dummy" : "Silent"; });

TEST(AudioSystem, WithoutADeviceItWarnsOnceAndStillAnswers) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        AudioSystem audio(ReadContent);
        audio.PlayMusic("Play_Music_Home");
        audio.Play("Ui_Tap_Basic");
        EXPECT_FALSE(audio.HasDevice());
        EXPECT_TRUE(audio.IsPlaying("Play_Music_Home"));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, "warning"), 2u) << log;  // the device and the bank's malformed entry
    EXPECT_EQ(Count(log, "No sound device"), 1u) << log;
    EXPECT_EQ(AudioSystem::Instance(), nullptr);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
