// Launches over damage: a player's data folder as it stands at home after the first episode, kept aside so that each
// case starts from it again; the damage done to one of its files; and the lines the launch logged.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "tests/journeys/JourneyFixture.h"

namespace faults::testing {

// What is done to a file: from its bytes (empty when it is missing) to the bytes left in it; the game's file
// cipher phrase is at hand for a damage that enciphers.
struct Damage {
    std::string_view name;
    std::function<std::string(const std::string& bytes, const std::string& passPhrase)> apply;
};

// The first bytes of the file, or a part of it: half, all but the last byte, the first seven.
Damage Truncated(std::string_view name, double part);
Damage TruncatedTo(std::string_view name, std::size_t bytes);
Damage Emptied();
// Bytes of no format, the same in every run.
Damage RandomBytes();
// The file holds that text, as it stands or enciphered as the game's own files are.
Damage Holding(std::string_view name, std::string text);
Damage EncipheredHolding(std::string_view name, std::string text);

// The damage's name as a picture's: words joined by dashes.
std::string PictureName(std::string_view name);

class FaultJourney : public journeys::testing::Journey {
protected:
    using Journey::Journey;

    // Plays the first episode's opening, saves and goes home once, then keeps the data folder aside: each case
    // starts from it as a player signed in anew. What atHome does there is kept with it.
    void KeepAPlayerAtHome(const std::function<void()>& atHome = {});
    // The device's data folder as it was kept.
    void RestoreThePlayer();
    std::filesystem::path File(std::string_view relative) const { return DataFolder(DEVICE) / relative; }
    void DamageFile(std::string_view relative, const Damage& damage);
    // The bytes the last damage left in its file.
    const std::string& Damaged() const { return damaged; }

    // Launches, steps until the game rests on a screen the player can play from (home, or the story when the
    // profile starts anew) and lifts the curtain; false when none came.
    bool LaunchToAPlayableScreen();
    // Keeps the lines logged from now on, in place of those kept so far.
    void ListenToTheLog();
    // Plays on through the story, choosing a free option, until one choice was made.
    void ChooseOnce();
    // Whether a line kept holds that text.
    bool Logged(std::string_view text) const;
    std::string LoggedLines() const;

    static constexpr std::string_view DEVICE = "phone";
    static constexpr std::string_view HOME = "2_MyLibrary";
    static constexpr std::string_view STORY = "6_Narrative";

private:
    std::string passPhrase;
    std::string damaged;
    // Lines come from the backend's threads too.
    mutable std::mutex linesHeld;
    std::vector<std::string> lines;
    std::optional<base::Log::ScopedSink> sink;
};

}  // namespace faults::testing
