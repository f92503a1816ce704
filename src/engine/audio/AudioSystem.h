// The game's sound: named effects, ambience and music from the sound bank ("audio/bank.json" among the built-in
// content), one music track at a time. Every operation answers the same with or without a sound device: when none
// can be opened, one warning is logged and the system keeps its state (the music asked for, the ambience loops
// running, the switches and volumes) without playing anything. Sounds are loaded the first time they play.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Enum.h"

namespace engine {

// As the sound bank writes them.
enum class SoundCategory { Effect, Music, Ambience };
constexpr auto EnumNames(SoundCategory) {
    return std::to_array<base::EnumEntry<SoundCategory>>(
        {{SoundCategory::Effect, "effect"}, {SoundCategory::Music, "music"}, {SoundCategory::Ambience, "ambience"}});
}

struct SoundEntry {
    std::string file;
    SoundCategory category = SoundCategory::Effect;
    bool loop = false;
    float volume = 1;
};

class AudioSystem {
public:
    // Reads a built-in content file by its path ("audio/bank.json", "audio/tap.wav"); nothing when it is missing.
    using ReadContent = std::function<std::optional<std::string>(std::string_view path)>;

    // Reads the bank and opens the sound device unless told to stay silent. Only one audio system exists at a
    // time; Instance() finds it.
    explicit AudioSystem(ReadContent read, bool openDevice = true);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The running audio system, or null when there is none.
    static AudioSystem* Instance();

    bool HasDevice() const { return device; }
    // The entry of a sound, or null for a name the bank does not know.
    const SoundEntry* Find(std::string_view name) const;

    // Plays an effect or ambience sound by name; a music name starts that music instead. A looping sound already
    // playing is not started twice. While ambience is disabled an ambience sound is not heard, but a looping one
    // starts when ambience is enabled again. An unknown name is warned about once.
    void Play(std::string_view name);
    // Makes the named track the music, replacing any other, after a delay in seconds and at a volume from 0 to 1.
    // The track that is already the music goes on where it is unless fromStart asks to restart it. While music is
    // disabled the track is remembered and starts when music is enabled again.
    void PlayMusic(std::string_view name, float volume = 1, float delaySeconds = 0, bool fromStart = true);
    // Stops every sound of that name, music included.
    void Stop(std::string_view name);
    void StopMusic();
    void StopAll();
    // True while the named sound plays: the current music once its delay has passed and while music is enabled, a
    // looping sound until stopped, a one-shot effect while the device still plays it (never without a device).
    bool IsPlaying(std::string_view name) const;
    // The track that is the music, playing or waiting; empty when there is none.
    const std::string& CurrentMusic() const { return music.name; }

    void EnableMusic(bool enabled);
    bool MusicEnabled() const { return musicEnabled; }
    // Disabling silences ambience; enabling starts again the ambience loops that were asked for.
    void EnableAmbience(bool enabled);
    bool AmbienceEnabled() const { return ambienceEnabled; }

    // Master volumes from 0 to 1, one for each category.
    void SetVolume(SoundCategory category, float volume);
    float Volume(SoundCategory category) const;

    // Advances the music's delay; called once a frame.
    void Update(float seconds);

private:
    // A decoded sound, owned here; null for one that failed to load, so that it is tried and reported once.
    struct Chunk;
    struct Music {
        std::string name;
        float volume = 1;
        float delay = 0;
        bool started = false;
    };

    void LoadBank();
    const SoundEntry* Known(std::string_view name);
    Chunk* Load(std::string_view name, const SoundEntry& entry);
    void Start(std::string_view name, const SoundEntry& entry, int channel);
    void StartMusic();
    void HaltMusic();
    void Halt(const std::function<bool(const SoundEntry&, std::string_view name)>& which);
    bool ChannelPlays(int channel, std::string_view name) const;
    int MixerVolume(int channel) const;
    void ApplyVolumes();

    ReadContent read;
    bool device = false;
    std::map<std::string, SoundEntry, std::less<>> bank;
    std::map<std::string, std::unique_ptr<Chunk>, std::less<>> chunks;
    std::set<std::string, std::less<>> warned;
    // The sound each mixer channel was last given; the music has channel 0 to itself.
    std::vector<std::string> channelSounds;
    // Looping effects and ambience started and not stopped.
    std::set<std::string, std::less<>> loops;
    Music music;
    bool musicEnabled = true;
    bool ambienceEnabled = true;
    std::array<float, 3> volumes{1, 1, 1};
};

}  // namespace engine
