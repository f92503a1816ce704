/*
 * Synthesises sounds from JSON descriptions and checks their length, loudness and encoding. A
 * description is parsed first and then turned into samples, and a fault may be found in either
 * step, so the fault cases run both. The good cases cover a loop of a stated length and an effect
 * whose length follows from its notes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "tests/content/FaultCase.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/Synth.h"

namespace content {
namespace {

// Returns the largest distance from zero on either side, or 0 for a sound without samples.
double Peak(const Sound& sound) {
    double peak = 0;
    for (const float sample : sound.samples) peak = std::max(peak, static_cast<double>(std::abs(sample)));
    return peak;
}

TEST(Synth, MakesTheAskedLengthWithoutClipping) {
    // Loud, overlapping notes and a strong echo would clip if the mix were not brought to its peak.
    const JsonFile description = JsonFile::Parse("loop.json", R"({
        "category": "music", "loop": true, "volume": 0.5, "tempo": 120, "length": 4, "channels": 2, "peak": 0.8,
        "echo": {"delay": 0.5, "feedback": 0.6, "mix": 0.8},
        "tracks": [
            {"wave": "square", "gain": 4, "pan": -0.5, "sequence": "C4+E4+G4:2 F4+A4+C5:2"},
            {"wave": "noise", "gain": 2, "filter": {"type": "lowpass", "cutoff": 800, "to": 4000},
             "notes": [{"at": 3.5, "length": 1}]}
        ]})");
    // The noise note starts at 3.5 with length 1 and so runs past the stated length of 4, and the
    // echo would ring on as well. The frame count below shows that a stated length cuts both off,
    // which a loop needs to join up.
    const Sound sound = Synthesise(description);
    EXPECT_EQ(sound.Frames(), 2U * 44100U);  // four beats at 120 a minute
    EXPECT_EQ(sound.channels, 2);
    // The mix is brought to the peak the description asks for, not merely kept below it.
    EXPECT_NEAR(Peak(sound), 0.8, 1e-4);
    EXPECT_TRUE(sound.info.loop);
    EXPECT_EQ(sound.info.category, "music");

    const std::string wav = EncodeWav(sound);
    // A WAV header of 44 bytes is followed by two bytes for each sample.
    EXPECT_EQ(wav.size(), 44 + sound.samples.size() * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
}

TEST(Synth, AnEffectEndsWhenItsLastNoteHasFaded) {
    const JsonFile description = JsonFile::Parse("tap.json", R"({
        "category": "effect",
        "tracks": [{"wave": "sine", "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0, "release": 0.1},
                    "notes": [{"at": 0.2, "length": 0.1, "pitch": "A4", "to": "A5"}]}]})");
    // No length is given, so it comes from the note: start 0.2, length 0.1 and release 0.1 make
    // 0.4 seconds.
    const Sound sound = Synthesise(description);
    EXPECT_NEAR(static_cast<double>(sound.Frames()) / sound.sampleRate, 0.4, 0.001);
    // The description sets no peak, and 0.9 is the limit that then holds.
    EXPECT_LE(Peak(sound), 0.9 + 1e-6);
    // The note starts at 0.2, so the sound opens with silence, and the release brings it back to
    // nearly zero at the end.
    EXPECT_EQ(sound.samples.front(), 0.0F);
    EXPECT_NEAR(sound.samples.back(), 0.0F, 1e-3);
}

class BadSoundTest : public ::testing::TestWithParam<testing::FaultCase> {};

TEST_P(BadSoundTest, NamesTheFileAndLine) {
    // Parsing happens inside the lambda because the syntax case already fails there, before
    // anything is synthesised.
    testing::ExpectFault(GetParam(), "sound/bad.json",
                         [] { Synthesise(JsonFile::Parse("sound/bad.json", GetParam().text)); });
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadSoundTest,
    ::testing::Values(
        testing::FaultCase{"Syntax", "{\n  \"category\": \"effect\",\n  \"tracks\": [\n}\n", 4, "syntax error"},
        testing::FaultCase{
            "UnknownWave",
            "{\n  \"category\": \"effect\",\n  \"tracks\": [\n    {\"wave\": \"saw\", \"notes\": []}\n  ]\n}", 4,
            "sine, triangle"},
        testing::FaultCase{
            "BadNote",
            "{\"category\": \"effect\",\n \"tracks\": [{\"wave\": \"sine\",\n  \"sequence\": \"C4:1 H2:1\"}]}", 3,
            "H2"},
        testing::FaultCase{"MisspeltKey", "{\"category\": \"effect\",\n \"tracks\": [],\n \"lenght\": 2}", 3,
                           "not a known key"},
        testing::FaultCase{
            "LoopWithoutLength",
            "{\"category\": \"music\", \"loop\": true,\n \"tracks\": [{\"wave\": \"sine\", \"notes\": [{}]}]}", 1,
            "length"},
        testing::FaultCase{"VolumeOutOfRange", "{\"category\": \"effect\",\n\n \"volume\": 3, \"tracks\": []}", 3,
                           "between"},
        testing::FaultCase{
            "Silent",
            "{\"category\": \"effect\", \"tracks\": [{\"wave\": \"sine\", \"notes\": [\n  {\"velocity\": 0}]}]}", 1,
            "no sound"}),
    testing::FaultCaseName);

}  // namespace
}  // namespace content
