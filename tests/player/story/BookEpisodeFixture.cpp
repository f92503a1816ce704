/*
 * Loads one episode of the book and drives it through the story player frame by frame. Load must
 * come before Play, because it registers the script and fills the shared parameters. Play builds a
 * stage and hands each option to Choose, which waits, clicks and lets the stage settle, all
 * through the virtual Step so that a derived test can answer popups. Shown and Stored then read
 * the results, and CloseStory must run before another Play on the same fixture.
 */
#include "tests/player/story/BookEpisodeFixture.h"

#include <gtest/gtest.h>

#include "avatars/cast/Marovans.h"
#include "base/Format.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/ui/Button.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "story/stage/NarrativeOption.h"
#include "tests/player/StoryStage.h"

namespace core::testing {

namespace {

// How long a choice's buttons, pins or pictures take to come in, and the choice to play out, in frames.
constexpr int SETTLING_FRAMES = 90;
// The most frames the story is played for between two choices, or to its end: a minute.
constexpr int STORY_FRAMES = 60 * 60;

}  // namespace

BookEpisodeTest::BookEpisodeTest() {
    UseStoryKit(assets);
    const StoryProfile profile = AddStoryProfile(BOOK);
    // The profile is a local, but its members are references to longer-lived objects, so these
    // pointers stay valid after the constructor returns.
    root = &profile.root;
    game = &profile.game;
    game->PlayerNameSet(std::string(BOOK), "Robin");
    store = &profile.vars;
    root->AddComponent<Marovans>();
}

BookEpisodeTest::~BookEpisodeTest() {
    ScreenLoader::CloseNow();
}

std::filesystem::path BookEpisodeTest::BookSource() {
    return std::filesystem::path(SUNVARA_SOURCE_DIR) /
           "content/packages/game/sunvara_6/builtin/Books/BooksData/sunvara_6";
}

void BookEpisodeTest::Load(int episode) {
    loadedEpisode = episode;
    // The number is padded to three digits: episode 5 reads Narrative_S06_E005.story.
    AddStoryEpisode(*root, content, SEASON, episode,
                    ReadSource(BookSource() / base::Format("Narrative/Narrative_S06_E{0:000}.story", episode)));
    AddContent("Books/BooksData/sunvara_6/sunvara_6.json", ReadSource(BookSource() / "sunvara_6.json"));
    NarrativeCanvas::sharedParams = {};
    NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, episode);
}

std::string BookEpisodeTest::Play(const std::vector<int>& choices) {
    canvas = &MakeBareStoryStage().canvas;
    Frames(1);
    // A failed assertion in Choose ends only that call, so the remaining options are still tried.
    for (const int option : choices) {
        Choose(option);
    }
    for (int frame = 0; frame < STORY_FRAMES && ScreenLoader::IsOpen() == nullptr; ++frame) {
        Step();
    }
    return Shown();
}

void BookEpisodeTest::Choose(int option) {
    for (int frame = 0; frame < STORY_FRAMES && !canvas->waitingForOptionSelection; ++frame) {
        Step();
    }
    for (int frame = 0; frame < SETTLING_FRAMES; ++frame) {
        Step();
    }
    // Checked again after settling, since the wait above also ends when its frames run out.
    ASSERT_TRUE(canvas->waitingForOptionSelection) << Shown();
    NarrativeOption* chosen = canvas->GetOption(option);
    ASSERT_NE(chosen, nullptr) << option;
    chosen->Button()->Click();
    Step();
    // A picture is only selected by its tap; its confirm or checkout button completes the choice.
    if (GraphicButtonsManager* screen = canvas->graphicButtonsManager.Get(); screen != nullptr) {
        // Only the first enabled button is clicked, so a picture is confirmed once.
        for (const auto& confirm : {screen->_selectButton, screen->_checkoutButton}) {
            if (confirm && confirm->IsEnabled()) {
                confirm->_button->Click();
                break;
            }
        }
    }
    for (int frame = 0; frame < SETTLING_FRAMES; ++frame) {
        Step();
    }
}

void BookEpisodeTest::CloseStory() {
    engine::Destroy(canvas->GetObject());
    canvas = nullptr;
    // Play stops as soon as a scene is open in ScreenLoader, so one left open would end the next
    // story before its last lines.
    ScreenLoader::CloseNow();
    Frames(1);
}

std::string BookEpisodeTest::Shown() const {
    std::string shown;
    if (canvas->runtimeProgress.runtimeSave) {
        for (const auto& step : canvas->runtimeProgress.runtimeSave->VM) {
            shown += canvas->GetTextByGenre(canvas->ReplaceVars(step.tag, false)) + "\n";
        }
    }
    return shown;
}

std::string BookEpisodeTest::Stored(std::string_view name, int episode) const {
    const base::Json* value = store->GetSeasonVar(SEASON)->GetEpisode(episode).var.Find(name);
    // A stored string is dumped with its quotes, so the text none without quotes can only mean a
    // missing variable.
    return value != nullptr ? value->Dump() : "none";
}

void BookEpisodeTest::ExpectLines(const std::string& shown, const std::vector<std::string>& lines,
                                  const std::vector<std::string>& others) {
    for (const std::string& line : lines) {
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
    }
    for (const std::string& line : others) {
        EXPECT_EQ(shown.find(line), std::string::npos) << line;
    }
}

void BookEpisodeTest::ExpectStored(const std::map<std::string, std::string>& stored) const {
    // Reads from loadedEpisode, so Load must have run.
    for (const auto& [name, value] : stored) {
        EXPECT_EQ(Stored(name, loadedEpisode), value) << name;
    }
}

}  // namespace core::testing
