/*
 * Sets a player's data folder aside, damages single files in a restored copy of it, launches the
 * game over the result and gathers what it logs. KeepAPlayerAtHome has to run first, since it
 * makes the kept copy and takes the cipher phrase that DamageFile hands on. A case then restores
 * the player, damages a file and launches. The logged lines are shared with other threads and are
 * touched only under the mutex.
 */
#include "tests/faults/FaultJourney.h"

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "core/config/Constants.h"
#include "core/crypto/Encrypter.h"
#include "core/scenes/ScreenLoader.h"
#include "story/stage/NarrativeOption.h"
#include "tests/support/StoryTaps.h"

namespace faults::testing {

namespace {

// The launch's slowest way to a screen: a profile that starts anew downloads and opens the first episode.
constexpr int MOST_WAITED_SECONDS = 120;
// The moves of reading through to the next choice, at most.
constexpr int MOST_STORY_STEPS = 3000;

std::filesystem::path KeptFolder(const std::filesystem::path& root) {
    return root / "kept";
}

}  // namespace

// The part is a fraction from 0 to 1 and the size is rounded down: half of 7 bytes keeps 3.
Damage Truncated(std::string_view name, double part) {
    return {name, [part](const std::string& bytes, const std::string&) {
                return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * part));
            }};
}

// A size beyond the end keeps the whole file. The name is held as a view, here and in the other
// damages, so its text must outlive the Damage.
Damage TruncatedTo(std::string_view name, std::size_t size) {
    return {name, [size](const std::string& bytes, const std::string&) { return bytes.substr(0, size); }};
}

Damage Emptied() {
    return {"emptied", [](const std::string&, const std::string&) { return std::string(); }};
}

Damage RandomBytes() {
    return {"random bytes", [](const std::string&, const std::string&) {
                // The generator is made inside the call with a fixed seed, so each application
                // starts the same sequence again.
                std::mt19937 random(20261230);
                std::string bytes(300, '\0');
                std::generate(bytes.begin(), bytes.end(), [&random] { return static_cast<char>(random()); });
                return bytes;
            }};
}

Damage Holding(std::string_view name, std::string text) {
    return {name, [text = std::move(text)](const std::string&, const std::string&) { return text; }};
}

// Enciphering waits until the damage is applied, because the phrase is not known when the Damage
// is made.
Damage EncipheredHolding(std::string_view name, std::string text) {
    return {name, [text = std::move(text)](const std::string&, const std::string& passPhrase) {
                return core::Encrypter::EncryptRijndael(text, passPhrase);
            }};
}

// Each space and comma is replaced by itself, so "half, cut" becomes "half--cut".
std::string PictureName(std::string_view name) {
    std::string picture(name);
    std::replace_if(
        picture.begin(), picture.end(), [](char c) { return c == ' ' || c == ','; }, '-');
    return picture;
}

void FaultJourney::KeepAPlayerAtHome(const std::function<void()>& atHome) {
    LaunchHomeAfterTheFirstEpisode(DEVICE);
    if (atHome) {
        atHome();
    }
    passPhrase = core::Constants::PASS_PHRASE().value_or(std::string());
    ASSERT_FALSE(passPhrase.empty());
    // The game is ended before the copy, so that nothing is still writing to the folder. The copy
    // has no overwrite option and throws on files already there, so it can be made only once for a
    // root.
    Quit();
    std::filesystem::copy(DataFolder(DEVICE), KeptFolder(root), std::filesystem::copy_options::recursive);
}

void FaultJourney::RestoreThePlayer() {
    // The folder goes first, so that files made by the case before do not survive and the copy
    // finds nothing in its way.
    std::filesystem::remove_all(DataFolder(DEVICE));
    std::filesystem::copy(KeptFolder(root), DataFolder(DEVICE), std::filesystem::copy_options::recursive);
    // Signed in anew, as a player of their own whose cloud copy is empty: the saves of the cases before stay with
    // the account they were made under, and no cloud copy newer than the kept files asks which to keep.
    std::filesystem::remove(DataFolder(DEVICE) / "backend-session.json");
}

void FaultJourney::DamageFile(std::string_view relative, const Damage& damage) {
    // A missing file counts as empty, so a damage that gives bytes creates it.
    const std::string bytes = base::ReadFile(File(relative)).value_or(std::string());
    damaged = damage.apply(bytes, passPhrase);
    ASSERT_TRUE(base::WriteFileAtomic(File(relative), damaged));
}

void FaultJourney::ListenToTheLog() {
    // The old sink goes before the lines are cleared, so that it cannot add a line in between.
    sink.reset();
    {
        const std::lock_guard hold(linesHeld);
        lines.clear();
    }
    // The lock above is released by now, because the sink takes the same mutex for each line. The
    // sink is the last member and so is destroyed before the lines it writes to.
    sink.emplace([this](base::Log::Level, std::string_view text) {
        const std::lock_guard hold(linesHeld);
        lines.emplace_back(text);
    });
}

bool FaultJourney::LaunchToAPlayableScreen() {
    // Listening starts before the launch, so that the launch's first lines are kept too.
    ListenToTheLog();
    Launch(DEVICE);
    for (int second = 0; second < MOST_WAITED_SECONDS && !session->Ended(); ++second) {
        const std::string scene = Scene();
        if (scene == HOME || scene == STORY) {
            core::ScreenLoader::FadeOut();
            Run("wait 2");
            // The screen must still be the same after the wait; one that was only passed through
            // gives false.
            return Scene() == scene;
        }
        Run("wait 1");
    }
    return false;
}

void FaultJourney::ChooseOnce() {
    bool chosen = false;
    for (int step = 0; step < MOST_STORY_STEPS && !chosen; ++step) {
        // An answered popup uses up a step as well, so popups that keep coming cannot hold the
        // loop for ever.
        if (journeys::testing::AnswerStoryPopup(*session, windowSize)) {
            continue;
        }
        journeys::testing::AdvanceStory(*session, [this, &chosen] {
            const auto options = journeys::testing::ShownOptions();
            const auto free = std::ranges::find_if(options, [](auto* option) { return option->Price == 0; });
            // When no option is free the first one is tapped. A tap that reports false leaves
            // chosen false and the loop goes on.
            chosen =
                journeys::testing::TapOption(*session, windowSize, free != options.end() ? **free : *options.front());
            Run("wait 1.5");
        });
    }
    ASSERT_TRUE(chosen) << "no choice came";
}

bool FaultJourney::Logged(std::string_view text) const {
    const std::lock_guard hold(linesHeld);
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string FaultJourney::LoggedLines() const {
    const std::lock_guard hold(linesHeld);
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

}  // namespace faults::testing
