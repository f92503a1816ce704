/*
 * Plays the sounds named in a JSON bank through SDL_mixer, with one channel for music and the rest
 * for effects and ambience. What ought to play (the music record, the set of loops, the enabled
 * flags) is kept apart from what the mixer's channels hold, so switching a kind off and on can
 * bring it back. Play and PlayMusic change that state and go through Start, which loads a sound on
 * first use and records its name for the channel. Without a device the state still changes and
 * nothing is heard. Update has to be called regularly for delayed music to begin.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "base/Json.h"
#include "base/Log.h"

namespace engine {

namespace {

constexpr std::string_view BANK_PATH = "audio/bank.json";
// Has to be channel 0, because the mixer reserves channels from the lowest up, and the loops over
// effects begin one above it.
constexpr int MUSIC_CHANNEL = 0;
constexpr int CHANNELS = 16;
constexpr int SAMPLE_RATE = 44100;
constexpr int STEREO = 2;
// At 44100 samples a second, 2048 make about 46 ms of sound per buffer.
constexpr int BUFFER_SAMPLES = 2048;

AudioSystem* current = nullptr;

std::optional<SoundEntry> ParseEntry(const base::Json& json) {
    const base::Json* file = json.Find("file");
    if (!json.IsObject() || file == nullptr || !file->IsString()) {
        return std::nullopt;
    }
    SoundEntry entry;
    entry.file = file->AsString();
    const auto category = base::EnumFromName<SoundCategory>(json.GetString("category", "effect"));
    const base::Json* loop = json.Find("loop");
    const base::Json* volume = json.Find("volume");
    if (!category || (loop != nullptr && !loop->IsBool()) || (volume != nullptr && !volume->IsNumber())) {
        return std::nullopt;
    }
    entry.category = *category;
    entry.loop = loop != nullptr && loop->AsBool();
    entry.volume = std::clamp(static_cast<float>(volume != nullptr ? volume->AsDouble() : 1.0), 0.0f, 1.0f);
    return entry;
}

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        base::Log::Warning(std::string("No sound device, the game plays silently: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, STEREO, BUFFER_SAMPLES) != 0) {
        base::Log::Warning(std::string("No sound device, the game plays silently: ") + Mix_GetError());
        // Undoes the successful initialisation above, since the destructor cleans up only when a
        // device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_ReserveChannels(1);  // the music's channel, never handed to an effect
    return true;
}

}  // namespace

// Owns one decoded sound. Copying is forbidden because two owners would free the same chunk.
struct AudioSystem::Chunk {
    explicit Chunk(Mix_Chunk* mix) : mix(mix) {}
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() { Mix_FreeChunk(mix); }
    Mix_Chunk* mix;
};

AudioSystem::AudioSystem(ReadContent read, bool openDevice) : read(std::move(read)) {
    LoadBank();
    device = openDevice && OpenDevice();
    // With no device the list stays empty, so loops over the channels do nothing; code that
    // indexes it directly has to check the device first.
    channelSounds.resize(device ? CHANNELS : 0);
    current = this;
}

AudioSystem::~AudioSystem() {
    // A system built later may have taken this place, and its pointer must stay.
    if (current == this) {
        current = nullptr;
    }
    if (device) {
        // The order matters: channels stop before the chunks they play are freed, and the chunks
        // are freed while the mixer is still open. Left to the members' own destruction, they
        // would go after it had closed.
        Mix_HaltChannel(-1);
        chunks.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioSystem* AudioSystem::Instance() {
    return current;
}

// A missing or unreadable bank leaves the map empty, so later requests end as unknown sounds. A
// single malformed entry costs only itself.
void AudioSystem::LoadBank() {
    const auto text = read(BANK_PATH);
    if (!text) {
        base::Log::Warning("The sound bank " + std::string(BANK_PATH) + " is missing; no sound will play");
        return;
    }
    const auto json = base::Json::TryParse(*text);
    const base::Json* sounds = json ? json->Find("sounds") : nullptr;
    if (sounds == nullptr || !sounds->IsObject()) {
        base::Log::Warning("The sound bank " + std::string(BANK_PATH) + " is unreadable; no sound will play");
        return;
    }
    for (const auto& [name, value] : sounds->Members()) {
        if (auto entry = ParseEntry(value)) {
            bank.insert_or_assign(name, std::move(*entry));
        } else {
            base::Log::Warning("The sound bank's entry \"" + name + "\" is malformed and left out");
        }
    }
}

const SoundEntry* AudioSystem::Find(std::string_view name) const {
    const auto found = bank.find(name);
    return found == bank.end() ? nullptr : &found->second;
}

const SoundEntry* AudioSystem::Known(std::string_view name) {
    const SoundEntry* entry = Find(name);
    // The insertion succeeds only the first time, so a name requested every frame is logged once.
    if (!entry && warned.emplace(name).second) {
        base::Log::Warning("Unknown sound \"" + std::string(name) + "\"");
    }
    return entry;
}

// Decodes on first use and keeps the outcome under the name. A failure is kept as a null chunk, so
// a missing or broken file is neither read nor reported again.
AudioSystem::Chunk* AudioSystem::Load(std::string_view name, const SoundEntry& entry) {
    if (const auto found = chunks.find(name); found != chunks.end()) {
        return found->second.get();
    }
    std::unique_ptr<Chunk> chunk;
    if (const auto bytes = read(entry.file)) {
        // This source refers to the bytes without copying them, so they must live until decoding
        // ends. The 1 passed to the loader makes it close the source, even on failure.
        SDL_RWops* source = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        if (Mix_Chunk* mix = Mix_LoadWAV_RW(source, 1)) {
            chunk = std::make_unique<Chunk>(mix);
        } else {
            base::Log::Warning("Cannot decode the sound " + entry.file + ": " + Mix_GetError());
        }
    } else {
        base::Log::Warning("The sound file " + entry.file + " is missing");
    }
    return chunks.emplace(std::string(name), std::move(chunk)).first->second.get();
}

void AudioSystem::Start(std::string_view name, const SoundEntry& entry, int channel) {
    if (!device) {
        return;
    }
    Chunk* chunk = Load(name, entry);
    if (!chunk) {
        return;
    }
    // Channel -1 lets the mixer pick any free unreserved channel, and a loop count of -1 repeats
    // without end.
    const int played = Mix_PlayChannel(channel, chunk->mix, entry.loop ? -1 : 0);
    if (played < 0) {
        return;  // every channel busy: the effect is dropped, as on a phone
    }
    // Recorded before the volume is set, because MixerVolume finds the entry through this name.
    // The name stays after a sound ends by itself, until the channel is used again, so it alone
    // does not prove that the sound still plays.
    channelSounds[static_cast<std::size_t>(played)] = name;
    Mix_Volume(played, MixerVolume(played));
}

void AudioSystem::Play(std::string_view name) {
    const SoundEntry* entry = Known(name);
    if (!entry) {
        return;
    }
    if (entry->category == SoundCategory::Music) {
        PlayMusic(name);
        return;
    }
    // The loop is remembered before anything is started, so it counts as looping even when
    // ambience is off, no channel is free or there is no device.
    if (entry->loop && !loops.emplace(name).second) {
        return;  // already looping; a second copy would only double it
    }
    if (entry->category == SoundCategory::Ambience && !ambienceEnabled) {
        return;  // a loop is kept for when ambience is enabled again
    }
    Start(name, *entry, -1);
}

void AudioSystem::PlayMusic(std::string_view name, float volume, float delaySeconds, bool fromStart) {
    if (!Known(name)) {
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Asking again for the current music changes only its volume; a delay still running is not
    // reset.
    if (music.name == name && !fromStart) {
        music.volume = volume;
        ApplyVolumes();
        return;
    }
    HaltMusic();
    music = Music{.name = std::string(name), .volume = volume, .delay = delaySeconds, .started = false};
    if (delaySeconds <= 0) {
        StartMusic();
    }
}

void AudioSystem::StartMusic() {
    // Marked as started even while music is disabled, so that EnableMusic knows to start it later.
    music.started = true;
    if (musicEnabled) {
        Start(music.name, *Find(music.name), MUSIC_CHANNEL);
    }
}

// Silences the channel but keeps the music record, which EnableMusic needs; StopMusic clears that
// as well.
void AudioSystem::HaltMusic() {
    if (device && !channelSounds[MUSIC_CHANNEL].empty()) {
        Mix_HaltChannel(MUSIC_CHANNEL);
        channelSounds[MUSIC_CHANNEL].clear();
    }
}

// Counts the delay down by the time passed: a delay of 0.5 with steps of 0.2 leaves 0.3, then 0.1,
// then falls below zero, so the music starts on the third call.
void AudioSystem::Update(float seconds) {
    if (!music.name.empty() && !music.started) {
        music.delay -= seconds;
        if (music.delay <= 0) {
            StartMusic();
        }
    }
}

// Covers the effect channels only; music has its own path. Recorded names were looked up in the
// bank before they were started, so Find has an entry for them.
void AudioSystem::Halt(const std::function<bool(const SoundEntry&, std::string_view name)>& which) {
    for (std::size_t channel = MUSIC_CHANNEL + 1; channel < channelSounds.size(); ++channel) {
        std::string& sound = channelSounds[channel];
        if (!sound.empty() && which(*Find(sound), sound)) {
            Mix_HaltChannel(static_cast<int>(channel));
            sound.clear();
        }
    }
}

void AudioSystem::Stop(std::string_view name) {
    if (music.name == name) {
        StopMusic();
    }
    // Forgotten as well as halted, or enabling ambience again would bring the loop back.
    if (const auto loop = loops.find(name); loop != loops.end()) {
        loops.erase(loop);
    }
    Halt([name](const SoundEntry&, std::string_view sound) { return sound == name; });
}

void AudioSystem::StopMusic() {
    HaltMusic();
    music = Music{};
}

void AudioSystem::StopAll() {
    StopMusic();
    loops.clear();
    Halt([](const SoundEntry&, std::string_view) { return true; });
}

// Needs both checks: the name may be left from a sound that has ended, and the channel may by now
// play another.
bool AudioSystem::ChannelPlays(int channel, std::string_view name) const {
    return device && channelSounds[static_cast<std::size_t>(channel)] == name && Mix_Playing(channel) != 0;
}

// Loops are answered from the kept state, so they count as playing even without a device. A sound
// that plays once is asked of the mixer, and without a device the answer is false.
bool AudioSystem::IsPlaying(std::string_view name) const {
    const SoundEntry* entry = Find(name);
    if (!entry) {
        return false;
    }
    if (music.name == name) {
        return music.started && musicEnabled && (entry->loop || ChannelPlays(MUSIC_CHANNEL, name));
    }
    if (entry->loop) {
        return loops.contains(name) && (entry->category != SoundCategory::Ambience || ambienceEnabled);
    }
    for (std::size_t channel = MUSIC_CHANNEL + 1; channel < channelSounds.size(); ++channel) {
        if (ChannelPlays(static_cast<int>(channel), name)) {
            return true;
        }
    }
    return false;
}

void AudioSystem::EnableMusic(bool enabled) {
    // Without this, enabling music that is already on would start it over from the beginning.
    if (enabled == musicEnabled) {
        return;
    }
    musicEnabled = enabled;
    if (!enabled) {
        HaltMusic();
    } else if (music.started) {
        // Begins the piece anew, as halting kept no position. Music still waiting for its delay is
        // left to Update.
        StartMusic();
    }
}

void AudioSystem::EnableAmbience(bool enabled) {
    if (enabled == ambienceEnabled) {
        return;
    }
    ambienceEnabled = enabled;
    if (!enabled) {
        // Leaves the set of loops alone, so they can be started again below. Ambience that plays
        // once is cut off and does not return.
        Halt([](const SoundEntry& entry, std::string_view) { return entry.category == SoundCategory::Ambience; });
        return;
    }
    for (const std::string& name : loops) {
        if (const SoundEntry* entry = Find(name); entry->category == SoundCategory::Ambience) {
            Start(name, *entry, -1);
        }
    }
}

void AudioSystem::SetVolume(SoundCategory category, float volume) {
    volumes[static_cast<std::size_t>(category)] = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

float AudioSystem::Volume(SoundCategory category) const {
    return volumes[static_cast<std::size_t>(category)];
}

// Multiplies the entry's own volume, the music's volume on the music channel, and the category's
// volume. For music at 0.5, 0.5 and 0.8 the level is 0.2, which of the mixer's 128 steps makes
// 25.6, rounded to 26. The channel must have a recorded name.
int AudioSystem::MixerVolume(int channel) const {
    const std::string& name = channelSounds[static_cast<std::size_t>(channel)];
    const SoundEntry& entry = *Find(name);
    const bool isMusic = channel == MUSIC_CHANNEL;
    // Whatever plays on the music channel follows the music volume, even if its entry names
    // another category.
    const float level =
        entry.volume * (isMusic ? music.volume : 1.0f) * Volume(isMusic ? SoundCategory::Music : entry.category);
    return static_cast<int>(std::lround(level * MIX_MAX_VOLUME));
}

// Sets the level anew on the channels with a recorded name, so a change is heard at once in sounds
// already playing.
void AudioSystem::ApplyVolumes() {
    for (std::size_t channel = 0; channel < channelSounds.size(); ++channel) {
        if (!channelSounds[channel].empty()) {
            Mix_Volume(static_cast<int>(channel), MixerVolume(static_cast<int>(channel)));
        }
    }
}

}  // namespace engine
