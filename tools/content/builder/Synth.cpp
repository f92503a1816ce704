/*
 * Turns a JSON sound description into normalised float samples, and those samples into WAV bytes.
 * ReadDescription validates the document into plain structs with times still in beats; Synthesise
 * then renders each note alone in mono, pans and mixes it into per-channel buffers, adds the echo,
 * and scales the whole to the wanted peak. Loops wrap notes and echo around the end of the buffer,
 * while other sounds are cut there and faded. Tempo and sample rate must be read before the values
 * checked against them. The same description gives the same noise each time, because the
 * generators are seeded by counting notes.
 */
#include "tools/content/builder/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <fmt/format.h>

#include "tools/content/builder/JsonFile.h"

namespace content {

namespace {

// Bounds a declared length, which fails when longer, and a computed one, which NaturalFrames
// silently cuts.
constexpr double MAX_SECONDS = 120;
constexpr double SILENCE = 0.001;           // -60 dB: where an echo's tail ends
constexpr double END_FADE_SECONDS = 0.004;  // keeps a sound that stops mid-wave from clicking
// Tuning needs a sine, a cosine and a power, so it isn't done per sample; at 44100 Hz a step lasts
// about 0.36 ms, short enough for a sweep to sound smooth.
constexpr int FILTER_STEP = 16;             // samples between recomputed filter coefficients during a sweep

enum class Wave { SINE, TRIANGLE, SQUARE, NOISE };

// Times are in seconds, not beats, so a change of tempo leaves the shape of a note alone. Attack
// and release are divisors and must stay above 0, which the ranges in ReadTrack ensure.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.1;

    // The level at a time after the note's start, with the key held for the gate.
    double Level(double time, double gate) const {
        // Freezes the level at the moment the key is let go, so the release falls from wherever
        // the note had got to, even in mid-attack. A gate of 0 therefore gives silence, since the
        // attack starts from 0.
        const double held = Held(std::min(time, gate));
        if (time <= gate) {
            return held;
        }
        // The fall is squared, quick at first and gentle at the end: halfway through the release a
        // quarter of the held level is left. It stays 0 after the release.
        const double fall = std::min(1.0, (time - gate) / release);
        return held * (1 - fall) * (1 - fall);
    }

private:
    double Held(double time) const {
        if (time < attack) {
            return time / attack;
        }
        // A decay of 0 is allowed, hence the floor under the divisor. With the defaults, 0.055 s
        // is halfway through the decay, so the level is 0.7 + 0.3 * 0.25 = 0.775.
        const double rest = std::min(1.0, (time - attack) / std::max(decay, 1e-9));
        return sustain + (1 - sustain) * (1 - rest) * (1 - rest);
    }
};

enum class FilterKind { NONE, LOWPASS, HIGHPASS, BANDPASS };

struct Filter {
    FilterKind kind = FilterKind::NONE;
    double cutoff = 1000;
    double to = 1000;  // the cutoff at the end of the note's gate
    double q = std::numbers::sqrt2 / 2;
};

struct Note {
    double at = 0;      // beats
    double length = 1;  // beats the key is held
    std::vector<double> frequencies;
    double glideTo = 0;  // a frequency ratio at the end of the gate; 0 for none
    double velocity = 1;
};

struct Track {
    Wave wave = Wave::SINE;
    double gain = 1;
    double pan = 0;
    Envelope envelope;
    Filter filter;
    int voices = 1;
    double detuneCents = 0;
    double vibratoRate = 0;
    double vibratoCents = 0;
    std::vector<Note> notes;
};

struct Echo {
    double delay = 0;  // beats
    double feedback = 0;
    double mix = 0;
};

struct Description {
    SoundInfo info;
    int sampleRate = 44100;
    int channels = 1;
    double tempo = 60;
    double length = 0;  // beats; 0 to end where the last sound does
    double peak = 0.9;
    Echo echo;
    std::vector<Track> tracks;

    // At a tempo of 120, 3 beats last 1.5 seconds. The tempo must not be 0; ReadDescription
    // accepts 10 to 600.
    double Seconds(double beats) const { return beats * 60 / tempo; }
};

// "A4", "C#5", "Eb3" in twelve-tone equal temperament with A4 at 440 Hz.
std::optional<double> NoteFrequency(std::string_view name) {
    // Semitones above the C of the same octave, because octave numbers change at C and not at A.
    static constexpr std::array<int, 7> OFFSETS{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        return std::nullopt;
    }
    int semitone = OFFSETS[static_cast<std::size_t>(name[0] - 'A')];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone, ++at;
    } else if (name[at] == 'b') {
        --semitone, ++at;
    }
    // Exactly one octave digit must remain. The length is tested first, so a name such as "C#" is
    // refused before the missing digit is looked at.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') {
        return std::nullopt;
    }
    const int number = name[at] - '0';
    // A is 9 semitones above C, hence the 9. C#5 gives 12 + 1 - 9 = 4, so 440 * 2^(4/12), about
    // 554.4 Hz; Eb3 gives -12 + 3 - 9 = -18, about 155.6 Hz.
    const int fromA4 = (number - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

// The parts are views into the text, so the caller's string must outlive them. Empty parts are
// dropped, which lets descriptions use several separators in a row.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        if (!part.empty()) parts.push_back(part);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// A pitch: a frequency in Hz, a note name, or a chord of names joined by '+' or spaces.
std::vector<double> ReadPitch(const JsonValue& value) {
    if (value.IsNumber()) {
        return {value.AsNumber(1, 20000)};
    }
    std::vector<double> frequencies;
    std::string text = value.AsString();
    std::replace(text.begin(), text.end(), '+', ' ');
    for (const std::string_view name : Split(text, ' ')) {
        const std::optional<double> frequency = NoteFrequency(name);
        if (!frequency) value.Fail(fmt::format("has \"{}\", which is not a note (such as A4, C#5 or Eb3)", name));
        frequencies.push_back(*frequency);
    }
    if (frequencies.empty()) value.Fail("names no note");
    return frequencies;
}

Note ReadNote(const JsonValue& value) {
    value.ExpectOnly({"at", "length", "pitch", "to", "velocity"});
    Note note;
    note.at = value.Number("at", 0, 0, 1e4);
    note.length = value.Number("length", 1, 0, 1e4);
    note.velocity = value.Number("velocity", 1, 0, 1);
    note.frequencies = value.Find("pitch") ? ReadPitch(value.Get("pitch")) : std::vector<double>{440};
    if (const std::optional<JsonValue> to = value.Find("to")) {
        const std::vector<double> target = ReadPitch(*to);
        // Only the first frequencies of the two pitches set the ratio, and RenderNote applies it
        // to the whole chord, which moves in parallel. From A4 to A5 it is 880 / 440 = 2.
        note.glideTo = target.front() / note.frequencies.front();
    }
    return note;
}

// "C5:1 E5:0.5 -:0.5 C4+E4+G4:2": pitch and beats, '-' for a rest; the notes follow each other from the start.
std::vector<Note> ReadSequence(const JsonValue& track) {
    std::string text;
    const JsonValue sequence = track.Get("sequence");
    if (sequence.IsArray()) {
        // The added space keeps the last step of one line apart from the first step of the next.
        for (const JsonValue& line : sequence.Elements()) text += line.AsString() + " ";
    } else {
        text = sequence.AsString();
    }
    const double start = track.Number("start", 0, 0, 1e4);
    const int repeat = static_cast<int>(track.Number("repeat", 1, 1, 1000));
    const double velocity = track.Number("velocity", 1, 0, 1);
    const double legato = track.Number("legato", 1, 0.05, 4);
    std::vector<Note> pattern;
    double at = 0;
    for (const std::string_view step : Split(text, ' ')) {
        const std::size_t colon = step.find(':');
        const std::string_view pitch = step.substr(0, colon);
        double beats = 1;
        if (colon != std::string_view::npos) {
            // strtod needs a terminated string, which a view into the text is not.
            const std::string number(step.substr(colon + 1));
            char* end = nullptr;
            beats = std::strtod(number.c_str(), &end);
            // The end pointer catches trailing characters as in "1x", and the negated comparison
            // refuses NaN along with zero and negative beats.
            if (number.empty() || *end != '\0' || !(beats > 0)) {
                sequence.Fail(fmt::format("has \"{}\", whose beats are not a positive number", step));
            }
        }
        if (pitch != "-") {
            Note note;
            note.at = at;
            // Legato changes how long the key is held but not when the next step starts: above 1
            // the notes overlap, below 1 they leave gaps.
            note.length = beats * legato;
            note.velocity = velocity;
            std::string chord(pitch);
            std::replace(chord.begin(), chord.end(), '+', ' ');
            for (const std::string_view name : Split(chord, ' ')) {
                const std::optional<double> frequency = NoteFrequency(name);
                if (!frequency) sequence.Fail(fmt::format("has \"{}\", which is not a note (such as A4 or C#5)", name));
                note.frequencies.push_back(*frequency);
            }
            pattern.push_back(std::move(note));
        }
        at += beats;
    }
    std::vector<Note> notes;
    for (int time = 0; time < repeat; ++time) {
        for (Note note : pattern) {
            // By now "at" is the length of the whole pattern, rests included. A pattern of 4 beats
            // with a start of 2 puts its second round at beat 6.
            note.at += start + at * time;
            notes.push_back(std::move(note));
        }
    }
    return notes;
}

// Looks a name up in a table whose order is also the order of the names in the error message.
// There is no return after Fail, so this relies on Fail throwing.
template <typename Kind, std::size_t N>
Kind ReadChoice(const JsonValue& value, const std::array<std::pair<std::string_view, Kind>, N>& choices) {
    const std::string name = value.AsString();
    for (const auto& [text, kind] : choices) {
        if (text == name) return kind;
    }
    std::vector<std::string_view> names;
    names.reserve(choices.size());
    for (const auto& choice : choices) names.push_back(choice.first);
    value.Fail(fmt::format("should be one of {}, not \"{}\"", fmt::join(names, ", "), name));
}

constexpr std::array<std::pair<std::string_view, Wave>, 4> WAVES{
    {{"sine", Wave::SINE}, {"triangle", Wave::TRIANGLE}, {"square", Wave::SQUARE}, {"noise", Wave::NOISE}}};
constexpr std::array<std::pair<std::string_view, FilterKind>, 3> FILTERS{
    {{"lowpass", FilterKind::LOWPASS}, {"highpass", FilterKind::HIGHPASS}, {"bandpass", FilterKind::BANDPASS}}};
// Maps each name to itself, so that ReadChoice can check a category without an enum for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> CATEGORIES{
    {{"effect", "effect"}, {"music", "music"}, {"ambience", "ambience"}}};

// Needs the sound's sample rate to be read already, since it limits the filter's cutoff.
Track ReadTrack(const JsonValue& value, const Description& sound) {
    value.ExpectOnly({"wave", "gain", "pan", "envelope", "filter", "unison", "vibrato", "notes", "sequence", "start",
                      "repeat", "velocity", "legato"});
    Track track;
    track.wave = ReadChoice(value.Get("wave"), WAVES);
    track.gain = value.Number("gain", 1, 0, 4);
    track.pan = value.Number("pan", 0, -1, 1);
    if (const std::optional<JsonValue> envelope = value.Find("envelope")) {
        envelope->ExpectOnly({"attack", "decay", "sustain", "release"});
        track.envelope.attack = envelope->Number("attack", track.envelope.attack, 0.0005, 30);
        track.envelope.decay = envelope->Number("decay", track.envelope.decay, 0, 30);
        track.envelope.sustain = envelope->Number("sustain", track.envelope.sustain, 0, 1);
        track.envelope.release = envelope->Number("release", track.envelope.release, 0.001, 30);
    }
    if (const std::optional<JsonValue> filter = value.Find("filter")) {
        filter->ExpectOnly({"type", "cutoff", "to", "q"});
        track.filter.kind = ReadChoice(filter->Get("type"), FILTERS);
        // Kept a little below half the sample rate, where the filter formulas break down: at 44100
        // Hz the highest cutoff is 19845 Hz.
        const double nyquist = sound.sampleRate * 0.45;
        track.filter.cutoff = filter->Get("cutoff").AsNumber(10, nyquist);
        // Without a "to" the sweep ends where it starts, so the cutoff stays constant.
        track.filter.to = filter->Number("to", track.filter.cutoff, 10, nyquist);
        track.filter.q = filter->Number("q", track.filter.q, 0.1, 20);
    }
    if (const std::optional<JsonValue> unison = value.Find("unison")) {
        unison->ExpectOnly({"voices", "detune"});
        // The cast drops any fraction, so 2.7 voices become 2.
        track.voices = static_cast<int>(unison->Number("voices", 1, 1, 8));
        track.detuneCents = unison->Number("detune", 0, 0, 100);
    }
    if (const std::optional<JsonValue> vibrato = value.Find("vibrato")) {
        vibrato->ExpectOnly({"rate", "depth"});
        // These defaults count only when a "vibrato" object is present; otherwise the rate stays
        // 0, which turns vibrato off in RenderNote.
        track.vibratoRate = vibrato->Number("rate", 5, 0, 40);
        track.vibratoCents = vibrato->Number("depth", 10, 0, 1200);
    }
    const bool hasNotes = value.Find("notes").has_value();
    // The two are equal when both are given or neither is, and both cases are errors.
    if (hasNotes == value.Find("sequence").has_value()) {
        value.Fail("needs either \"notes\" or \"sequence\"");
    }
    if (hasNotes) {
        for (const JsonValue& note : value.Get("notes").Elements()) track.notes.push_back(ReadNote(note));
    } else {
        track.notes = ReadSequence(value);
    }
    return track;
}

Description ReadDescription(const JsonFile& file) {
    const JsonValue root = file.Root();
    root.ExpectOnly(
        {"category", "loop", "volume", "sampleRate", "channels", "tempo", "length", "peak", "echo", "tracks"});
    Description sound;
    sound.info = ReadSoundInfo(file);
    sound.sampleRate = static_cast<int>(root.Number("sampleRate", sound.sampleRate, 8000, 96000));
    sound.channels = static_cast<int>(root.Number("channels", 1, 1, 2));
    sound.tempo = root.Number("tempo", sound.tempo, 10, 600);
    sound.length = root.Number("length", 0, 0, 1e4);
    sound.peak = root.Number("peak", sound.peak, 0.01, 1);
    // A loop's length is the point where it wraps, which can't be derived from its notes: their
    // releases are meant to run past it.
    if (sound.info.loop && sound.length == 0) {
        root.Fail("is a loop, so it needs a \"length\" in beats");
    }
    // A missing length is 0 and can't get here, so the Get below finds the key.
    if (sound.Seconds(sound.length) > MAX_SECONDS) {
        root.Get("length").Fail(fmt::format("is longer than {} seconds", MAX_SECONDS));
    }
    if (const std::optional<JsonValue> echo = root.Find("echo")) {
        echo->ExpectOnly({"delay", "feedback", "mix"});
        sound.echo.delay = echo->Get("delay").AsNumber(0.001, 64);
        // Feedback must stay below 1, or the echo would never die away and the logarithms that
        // measure its tail would fail.
        sound.echo.feedback = echo->Number("feedback", 0.3, 0, 0.95);
        sound.echo.mix = echo->Number("mix", 0.3, 0, 1);
    }
    for (const JsonValue& track : root.Get("tracks").Elements()) sound.tracks.push_back(ReadTrack(track, sound));
    if (sound.tracks.empty()) {
        root.Get("tracks").Fail("holds no track");
    }
    return sound;
}

// A biquad after the well-known cookbook formulas, in direct form I.
class Biquad {
public:
    // Replaces the coefficients but keeps the past samples, so a sweep can retune in the middle of
    // a note without restarting the filter.
    void Tune(FilterKind kind, double cutoff, double q, double sampleRate) {
        const double w = 2 * std::numbers::pi * cutoff / sampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double cosine = std::cos(w);
        double b0 = 0, b1 = 0, b2 = 0;
        switch (kind) {
            case FilterKind::LOWPASS: b0 = b2 = (1 - cosine) / 2, b1 = 1 - cosine; break;
            case FilterKind::HIGHPASS: b0 = b2 = (1 + cosine) / 2, b1 = -(1 + cosine); break;
            case FilterKind::BANDPASS: b0 = alpha, b1 = 0, b2 = -alpha; break;
            // The numerator equals the denominator here, so the signal passes unchanged.
            case FilterKind::NONE: b0 = 1 + alpha, b1 = -2 * cosine, b2 = 1 - alpha; break;
        }
        const double a0 = 1 + alpha;
        // Dividing by a0 here spares Step a division for each sample.
        c = {b0 / a0, b1 / a0, b2 / a0, -2 * cosine / a0, (1 - alpha) / a0};
    }
    double Step(double x) {
        const double y = c[0] * x + c[1] * x1 + c[2] * x2 - c[3] * y1 - c[4] * y2;
        // The older values must be shifted before the newer ones are overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    std::array<double, 5> c{1, 0, 0, 0, 0};
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A small deterministic generator, so that noise sounds the same on every build.
class Noise {
public:
    // A state of 0 would stay 0 through all the shifts and give a constant, so it is replaced.
    explicit Noise(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9U : seed) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 2^32 - 1, so the result lies strictly between -1 and 1.
        return state / 2147483648.0 - 1;
    }

private:
    std::uint32_t state;
};

// Expects a phase from 0 up to but not including 1, one turn per cycle. The triangle starts at -1,
// crosses 0 at a quarter and reaches 1 at a half. Noise ignores the phase, so pitch, glide and
// vibrato don't alter its sound.
double Oscillate(Wave wave, double phase, Noise& noise) {
    switch (wave) {
        case Wave::SINE: return std::sin(2 * std::numbers::pi * phase);
        case Wave::TRIANGLE: return 1 - 4 * std::abs(phase - 0.5);
        case Wave::SQUARE: return phase < 0.5 ? 0.6 : -0.6;  // as loud to the ear as the others
        case Wave::NOISE: return noise.Next();
    }
    return 0;
}

// One note of a track, mono, from its start to the end of its release.
std::vector<double> RenderNote(const Track& track, const Note& note, const Description& sound, std::uint32_t seed) {
    const double rate = sound.sampleRate;
    const double gate = sound.Seconds(note.length);
    const std::size_t frames = static_cast<std::size_t>((gate + track.envelope.release) * rate) + 1;
    std::vector<double> out(frames, 0.0);
    Noise noise(seed);
    // Dividing by the root of the oscillator count keeps chords and unison about as loud as a
    // single voice: three notes with two voices each are scaled by 1 / sqrt(6), about 0.41.
    const double level =
        track.gain * note.velocity / std::sqrt(static_cast<double>(note.frequencies.size()) * track.voices);
    for (std::size_t pitch = 0; pitch < note.frequencies.size(); ++pitch) {
        for (int voice = 0; voice < track.voices; ++voice) {
            // Unison voices spread evenly across the detune, each starting at its own phase.
            const double spread = track.voices == 1 ? 0 : (2.0 * voice / (track.voices - 1) - 1) * track.detuneCents;
            const double detune = std::pow(2.0, spread / 1200);
            double phase = std::fmod(0.37 * voice + 0.21 * static_cast<double>(pitch), 1.0);
            for (std::size_t i = 0; i < frames; ++i) {
                const double time = static_cast<double>(i) / rate;
                double frequency = note.frequencies[pitch] * detune;
                // A power makes the glide even in musical intervals: with a ratio of 2, half the
                // gate gives a factor of about 1.41, or six semitones. It holds the target during
                // the release. The floor under the gate allows notes of length 0.
                if (note.glideTo > 0) frequency *= std::pow(note.glideTo, std::min(1.0, time / std::max(gate, 1e-9)));
                if (track.vibratoRate > 0) {
                    frequency *= std::pow(
                        2.0, track.vibratoCents / 1200 * std::sin(2 * std::numbers::pi * track.vibratoRate * time));
                }
                out[i] += level * track.envelope.Level(time, gate) * Oscillate(track.wave, phase, noise);
                // The phase is accumulated rather than computed from the time, so a changing
                // frequency bends the wave without jumps. Wrapping it keeps it in the range
                // Oscillate expects.
                phase += frequency / rate;
                phase -= std::floor(phase);
            }
        }
    }
    if (track.filter.kind != FilterKind::NONE) {
        // Each note has its own filter, applied after its voices are summed and shaped, so every
        // note starts its sweep afresh.
        Biquad filter;
        for (std::size_t i = 0; i < frames; ++i) {
            if (i % FILTER_STEP == 0) {
                const double progress = std::min(1.0, static_cast<double>(i) / rate / std::max(gate, 1e-9));
                // The sweep is geometric too: from 400 to 1600 Hz it passes 800 Hz at half the
                // gate.
                const double cutoff = track.filter.cutoff * std::pow(track.filter.to / track.filter.cutoff, progress);
                filter.Tune(track.filter.kind, cutoff, track.filter.q, rate);
            }
            out[i] = filter.Step(out[i]);
        }
    }
    return out;
}

// The length of a sound that declares none: the latest end of a note with its release, plus the
// time the echo needs to fade. The extra frame keeps the result above 0.
std::size_t NaturalFrames(const Description& sound) {
    double end = 0;
    for (const Track& track : sound.tracks) {
        for (const Note& note : track.notes) {
            end = std::max(end, sound.Seconds(note.at + note.length) + track.envelope.release);
        }
    }
    if (sound.echo.mix > 0) {
        // Counts the repeats until feedback^n falls to SILENCE: 0.5 gives about 9.97, rounded up
        // to 10 delays. Without feedback there is still one echo.
        const double repeats = sound.echo.feedback > 0 ? std::log(SILENCE) / std::log(sound.echo.feedback) : 1;
        end += sound.Seconds(sound.echo.delay) * std::ceil(repeats);
    }
    return static_cast<std::size_t>(std::min(end, MAX_SECONDS) * sound.sampleRate) + 1;
}

// The echo of one channel. In a loop it wraps around, and runs until its tail has settled, so that the echoes of
// the last bars sound over the first ones as they would when the loop plays on.
void AddEcho(std::vector<double>& channel, const Echo& echo, std::size_t delay, bool loop) {
    const std::size_t frames = channel.size();
    // With no delay a sample would feed on itself. In a plain sound an echo that starts after the
    // end can't be heard; in a loop the limit of 64 lengths keeps the unsigned subtraction below
    // from going under 0.
    if (delay == 0 || delay >= frames * (loop ? 64 : 1)) {
        return;
    }
    std::vector<double> wet(frames, 0.0);
    const double settle = echo.feedback > 0 ? std::log(SILENCE) / std::log(echo.feedback) : 1;
    // One pass suffices without a loop, as each sample reads an earlier, finished one. In a loop
    // the first samples read the last ones, which are right only after further passes: 1000
    // frames, a delay of 250 and a feedback of 0.5 give ceil(2.49) + 1 = 4.
    const int passes = loop ? static_cast<int>(std::ceil(settle * static_cast<double>(delay) / frames)) + 1 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < frames; ++i) {
            if (!loop && i < delay) continue;
            const std::size_t from = (i + frames * 64 - delay) % frames;
            wet[i] = channel[from] + echo.feedback * wet[from];
        }
    }
    // Mixed in only at the end, because the passes above must read the dry signal.
    for (std::size_t i = 0; i < frames; ++i) channel[i] += echo.mix * wet[i];
}

}  // namespace

// Reads just the playback facts, without parsing any track, so it can be called on its own. The
// volume is passed along and not applied to the samples.
SoundInfo ReadSoundInfo(const JsonFile& description) {
    const JsonValue root = description.Root();
    SoundInfo info;
    info.category = std::string(ReadChoice(root.Get("category"), CATEGORIES));
    info.loop = root.Bool("loop", false);
    info.volume = root.Number("volume", 1, 0, 1);
    return info;
}

Sound Synthesise(const JsonFile& file) {
    const Description sound = ReadDescription(file);
    // A declared length wins even when notes or echoes run past it.
    const std::size_t frames =
        sound.length > 0 ? static_cast<std::size_t>(std::lround(sound.Seconds(sound.length) * sound.sampleRate))
                         : NaturalFrames(sound);
    std::vector<std::vector<double>> channels(static_cast<std::size_t>(sound.channels), std::vector<double>(frames));
    std::uint32_t seed = 1;
    for (const Track& track : sound.tracks) {
        // Constant-power panning; a mono sound takes the track as it is.
        const double angle = (track.pan + 1) * std::numbers::pi / 4;
        // In the centre both gains are 1, matching the mono case; at a pan of 1 the left is 0 and
        // the right about 1.41. The squares add up to 2 throughout.
        const std::array<double, 2> gains =
            sound.channels == 1
                ? std::array<double, 2>{1, 1}
                : std::array<double, 2>{std::cos(angle) * std::numbers::sqrt2, std::sin(angle) * std::numbers::sqrt2};
        for (const Note& note : track.notes) {
            // Counting across all tracks gives each note its own noise. The multiplier is odd, so
            // different counts give different seeds modulo 2^32. Inserting a note changes the
            // noise of those after it.
            const std::vector<double> rendered = RenderNote(track, note, sound, seed++ * 2654435761U);
            const auto start = static_cast<std::size_t>(std::lround(sound.Seconds(note.at) * sound.sampleRate));
            for (std::size_t i = 0; i < rendered.size(); ++i) {
                std::size_t at = start + i;
                if (sound.info.loop) {
                    // What runs past the end sounds over the start: in a loop of 1000 frames,
                    // sample 250 of a note starting at 900 lands at 150.
                    at %= frames;
                } else if (at >= frames) {
                    break;
                }
                for (std::size_t c = 0; c < channels.size(); ++c) channels[c][at] += gains[c] * rendered[i];
            }
        }
    }
    const auto delay = static_cast<std::size_t>(std::lround(sound.Seconds(sound.echo.delay) * sound.sampleRate));
    if (sound.echo.mix > 0) {
        for (std::vector<double>& channel : channels) AddEcho(channel, sound.echo, delay, sound.info.loop);
    }

    // One peak is taken over all channels, so that scaling keeps the stereo balance.
    double peak = 0;
    for (const std::vector<double>& channel : channels) {
        for (const double sample : channel) peak = std::max(peak, std::abs(sample));
    }
    // Also keeps the division below from blowing up near-silence.
    if (peak < 1e-6) {
        file.Root().Fail("makes no sound");
    }
    // Because of this scaling, track gains matter only relative to each other; the gain of a lone
    // track cancels out.
    const double gain = sound.peak / peak;
    const auto fadeFrames = static_cast<std::size_t>(END_FADE_SECONDS * sound.sampleRate);
    Sound result{sound.info, sound.sampleRate, sound.channels, {}};
    result.samples.reserve(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t left = frames - i;
        // The last frame still has 1 / fadeFrames of its level. A loop isn't faded, as that would
        // leave a dip at the seam.
        const double fade = !sound.info.loop && left < fadeFrames ? static_cast<double>(left) / fadeFrames : 1.0;
        for (const std::vector<double>& channel : channels) {
            result.samples.push_back(static_cast<float>(channel[i] * gain * fade));
        }
    }
    return result;
}

std::string EncodeWav(const Sound& sound) {
    std::string bytes;
    // Writes the low bytes first, as RIFF requires, whatever the byte order of the machine.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto channels = static_cast<std::uint32_t>(sound.channels);
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    bytes += "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for
    // the data header, then the samples. One second of mono at 44100 Hz gives 36 + 88200.
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(static_cast<std::uint32_t>(sound.sampleRate), 4);
    // Bytes per second, followed by bytes per frame and bits per sample; all three must agree with
    // the two-byte samples written below.
    put(static_cast<std::uint32_t>(sound.sampleRate) * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    bytes += "data";
    put(dataSize, 4);
    for (const float sample : sound.samples) {
        // Scaling by 32767 on both sides keeps the wave symmetrical and 1.0 within range; -1
        // becomes -32767, stored as the bytes 01 80.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0F, 1.0F) * 32767.0F));
        put(static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

}  // namespace content
