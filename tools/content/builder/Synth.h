// Synthesises the game's sounds from small JSON descriptions: tracks of notes played by oscillators (sine,
// triangle, square, noise) with glides, ADSR envelopes, filters, detuned unison and an echo; chords; note
// sequences; loops whose end flows into their start. docs/content.md describes the format.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

class JsonFile;

struct SoundInfo {
    std::string category;  // "effect", "music" or "ambience"
    bool loop = false;
    double volume = 1;  // the playback volume, 0 to 1
};

struct Sound {
    SoundInfo info;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, within -1 to 1

    std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// Both throw a ContentError at the line of a bad value.
SoundInfo ReadSoundInfo(const JsonFile& description);
Sound Synthesise(const JsonFile& description);

// A RIFF file of 16-bit PCM.
std::string EncodeWav(const Sound& sound);

}  // namespace content
