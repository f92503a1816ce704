// A new player's first story: the launch leads into episode 1 of the default book, the journey taps through every
// line and picks each choice by its button, paying gems for the premium one; at the end the profile and the story
// variables are saved and the home scene is asked for. After a restart the next episode reads what the first left.
// A broken script ends the visit at home with nothing lost. Pictures of the stage go to build/pictures/story.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/wardrobe/ClosetManager.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/journeys/HomeTaps.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
// Each choice of episode 1 in turn, by a piece of its button's text; the fourth is the premium one.
const std::vector<std::string_view> EPISODE_ONE_CHOICES = {
    "Ms ", "Maybe your list", "Help Tobin", "Bet Ines", "Drop your phone", "Mireille, and her clipboard"};
constexpr std::string_view PREMIUM_CHOICE = "Bet Ines";

// A book number the catalogue holds no book for.
constexpr int UNKNOWN_BOOK_ID = 99;

using engine::testing::Shape;
using engine::testing::SHAPES;

// A portrait stands in the top bar.
bool TopBarShowsAPortrait() {
    const core::NarrativeCanvas* canvas = StoryCanvas();
    if (canvas == nullptr || !canvas->topMarovansBar || !canvas->topMarovansBar->ActiveInHierarchy()) {
        return false;
    }
    return std::ranges::count_if(canvas->groupSnapshot, [](const auto& portrait) {
               return portrait && portrait->GetMarovan() && portrait->GetObject().ActiveInHierarchy();
           }) > 0;
}

// The screens a designer looks at, each taken the first time its text shows (while typing, or once the screen
// stands still), or once the screen stands still at its stage (with its text, when it names one).
struct Moment {
    std::string_view shows;
    std::string_view picture;
    bool whileTyping = false;
    bool (*stage)() = nullptr;
};
constexpr Moment MOMENTS[] = {
    {"Stop right", "cast-line-typed", true},
    {PREMIUM_CHOICE, "premium-choice"},
    {"", "top-bar", false, TopBarShowsAPortrait},
    {"Down in the dark", "narrator-night", false, LineResting},
    {"Nobody will be up yet", "thought", false, LineResting},
    {"That is not how lists work", "affinity-marker", true},
    {"If that is the fish", "off-screen-voice", false, LineResting},
    {"Glad you came a day early", "text-message", false, LineResting},
};

std::string FileBytes(const std::filesystem::path& file) {
    return base::ReadFile(file).value_or("");
}

class StoryJourney : public Journey {
protected:
    StoryJourney() { std::filesystem::create_directories(STORY_PICTURES); }

    // Taps through the story until it asks for the home scene: the continue area at each line, the next planned
    // choice's button at each option set. Before each tap, a picture of each moment shown for the first time.
    void PlayToTheEnd(const std::vector<std::string_view>& choices, std::string_view shape = {}) {
        std::size_t nextChoice = 0;
        bool choiceTapped = false;
        errorsSeen.clear();
        std::vector<bool> taken(std::size(MOMENTS), shape.empty());
        std::string before;
        // An episode takes a few minutes of game time; a story stuck somewhere stops the journey after ten.
        for (int turn = 0; turn < 6000 && !HomeAskedFor(); ++turn) {
            base::Json screen = Run("screen");
            KeepErrors(screen);
            screen.Set("errors", base::Json::Array());
            const std::string now = screen.Dump();
            // As a player would: a line is tapped on once its continue marker shows, a choice once the buttons
            // stand still.
            const bool still = now == before;
            const bool marker = LineResting();
            before = now;
            // The wardrobe the story opens and the first-time tips over the story are answered as a player would.
            if (still && (core::ClosetManager::IsOpen() || Popup() == "PopupFTUE") &&
                AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            for (const base::Json& text : screen["texts"].Items()) {
                if (still) {
                    shown.push_back(text.AsString());
                }
            }
            for (std::size_t i = 0; i < std::size(MOMENTS); ++i) {
                const Moment& moment = MOMENTS[i];
                const bool textShows = moment.shows.empty() || base::Contains(screen["texts"].Dump(), moment.shows);
                const bool due = textShows && (moment.stage != nullptr ? still && marker && moment.stage()
                                                                       : (moment.whileTyping ? !marker : still));
                if (!taken[i] && due) {
                    taken[i] = true;
                    Picture(shape, moment.picture);
                }
            }
            const bool choosing = StoryCanvas() != nullptr && StoryCanvas()->waitingForOptionSelection;
            if (choiceTapped && !choosing) {
                choiceTapped = false;
                ++nextChoice;
            }
            if (still && choosing && nextChoice < choices.size()) {
                choiceTapped = TapButtonSaying(screen, choices[nextChoice]) || choiceTapped;
            } else if (still && !choosing && (!marker || !TapButtonNamed(screen, "ClickScreen"))) {
                // The end of the episode may show an ad first; the player closes it. It may ask for a rating
                // instead; the player declines twice.
                endAdWatched = (InterstitialShows() && TapButtonNamed(screen, AD_CLOSE)) || endAdWatched;
                ratingDeclined =
                    TapButtonSaying(screen, "Not really") || TapButtonSaying(screen, "No, thanks") || ratingDeclined;
            }
            Run("wait 0.1");
        }
        KeepErrors(Run("screen"));
        EXPECT_TRUE(HomeAskedFor()) << "the story ended";
        EXPECT_EQ(nextChoice, choices.size()) << "every planned choice was offered";
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_TRUE(taken[i]) << MOMENTS[i].picture << " never showed";
        }
    }

    void KeepErrors(const base::Json& screen) {
        for (const base::Json& error : screen["errors"].Items()) {
            // The home scene is a later piece of the game: asking for it logs that it is missing.
            if (!base::Contains(error.AsString(), core::Constants::SCENE_LIBRARY)) {
                errorsSeen += error.AsString() + "\n";
            }
        }
    }

    bool TapButtonSaying(const base::Json& screen, std::string_view text) {
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("text").find(text) != std::string::npos) {
                if (text == PREMIUM_CHOICE && gemsBeforePremium < 0) {
                    gemsBeforePremium = Profile().Gems();
                }
                Run("tap " + std::to_string(button["x"].AsInt64()) + " " + std::to_string(button["y"].AsInt64()));
                return true;
            }
        }
        return false;
    }

    bool TapButtonNamed(const base::Json& screen, std::string_view name) {
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("name") == name || button.GetString("text") == name) {
                Run("tap " + std::string(name));
                return true;
            }
        }
        return false;
    }

    void Picture(std::string_view shape, std::string_view name) {
        Run("shot " +
            (std::filesystem::path(STORY_PICTURES) / (std::string(name) + "-" + std::string(shape) + ".png")).string());
    }

    bool WasShown(std::string_view text) const {
        return std::ranges::any_of(shown,
                                   [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    // The launch of a new player, into the story scene with its curtain lifted by the story player itself.
    void LaunchIntoEpisodeOne(std::string_view device = "phone") {
        Launch(device);
        Run("until " + std::string(STORY));
        ASSERT_EQ(Scene(), STORY);
        ASSERT_NE(StoryCanvas(), nullptr);
        EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookKey, BOOK);
        EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, 1);
        // The book opens with the avatar's creation, which names the heroine with the name proposed.
        EXPECT_TRUE(CompleteCreation(*session, windowSize));
    }

    // After the first episode: the heroine keeps the name given at her creation, without which the next launch
    // would start the book over. The name is saved, and the save reaches the cloud.
    void NameTheHeroine() {
        Profile().PlayerNameSet(BOOK, "Alex");
        Profile().Save(true, true);
        Run("wait 2");
    }

    // Goes home first (the launch after the first episode leads there), then opens the story scene on that episode,
    // as the home scene will.
    void OpenEpisode(int episode) {
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        core::ScreenLoader::FadeOut();
        Run("wait 2");
        core::App::SetBook(std::string(BOOK));
        core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, episode);
        core::ScreenLoader::Open(STORY, true);
        Run("until " + std::string(STORY));
        Run("wait 1");
    }

    // A script of this journey's own, compiled into the content laid over the game's.
    void WriteEpisode(int episode, std::string_view source) {
        const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
        WriteEpisodeAsset(episode, story::MakeScriptAsset(compiled, "en").Serialize());
    }
    void WriteEpisodeAsset(int episode, std::string_view bytes) {
        const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(BOOK) / "Narrative";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S06_E{0:000}.bytes", episode), std::ios::binary) << bytes;
        moreContent = {root / "content"};
    }

    std::filesystem::path StoryVarsFile() const {
        return DataFolder("phone") / core::Game::SAVE_FOLDER / core::NarrativeVars::VARS_ENCRYPTED_FILE;
    }

    std::vector<std::string> shown;
    std::string errorsSeen;
    int gemsBeforePremium = -1;
    bool endAdWatched = false;
    bool ratingDeclined = false;
};

// Each choice of episode 2 in turn; none of them costs gems.
const std::vector<std::string_view> EPISODE_TWO_CHOICES = {"Lock the door", "Slice a melon", "Leave it empty"};
// Lines of episode 2 that only these choices of episode 1 lead to: its variables, affinities and couples.
constexpr std::string_view READ_FROM_EPISODE_ONE[] = {
    "I kept your place card, Ms Alex.",                    // the title
    "From the tower balcony I can see the whole garden.",  // the premium choice
    "your phone lit up in my basket",                      // the phone in the basket
    "Mireille has saved you a seat in the shade.",         // the highest affinity
    "I've drafted an appeal about the tower room.",        // Ines's affinity below zero
    "nobody is to be charming before coffee",              // the charming arrival
    "the hat drew us as a pair, so I get a knife",         // Dario and Ines coupled
    "I've made us a list of the lists.",                   // the kitchen partner
};

TEST_F(StoryJourney, ANewPlayerPlaysEpisodeOneBuyingAPremiumChoiceAndTheNextEpisodeReadsWhatItLeft) {
    LaunchIntoEpisodeOne();
    const int gemsAtStart = Profile().Gems();
    PlayToTheEnd(EPISODE_ONE_CHOICES, "9x16");
    EXPECT_EQ(errorsSeen, "");

    ASSERT_GE(gemsBeforePremium, 0) << "the premium choice was offered";
    const int price = gemsBeforePremium - Profile().Gems();
    EXPECT_EQ(price, 10) << "the cheap tier's price, paid once";
    EXPECT_EQ(gemsBeforePremium, gemsAtStart) << "nothing else was paid for";
    EXPECT_TRUE(WasShown("Three hands later")) << "the premium branch played";
    EXPECT_TRUE(endAdWatched) << "the end of the episode showed its ad";
    Run("until " + std::string(core::Constants::SCENE_LIBRARY));
    EXPECT_EQ(Scene(), core::Constants::SCENE_LIBRARY);
    EXPECT_TRUE(WasShown("Ms Alex. Lovely.")) << "the episode names the heroine by the name proposed at creation";
    NameTheHeroine();
    Quit();

    // Saved at the end: the profile plays episode 2 and keeps the paid choice and the balance; the story
    // variables hold what the choices set, the affinities and the couples.
    const base::Json profile = DiskProfile("phone");
    const base::Json& book = At(profile, {"library", BOOK});
    EXPECT_EQ(book.GetString("episode"), "2");
    EXPECT_EQ(At(book, {"purchased_options", "vol1", "ep1"}).Dump(), R"({"tower_0":"1"})");
    EXPECT_EQ(At(profile, {"status"}).GetString("gems"), std::to_string(gemsAtStart - price));
    const base::Json storyVars = DiskStoryVars("phone");
    const base::Json& vars = At(storyVars, {"seasons", "06", "episodes", "001", "var"});
    const std::pair<std::string_view, std::string_view> saved[] = {
        {"$s06001_male", "false"},
        {"$s06001_arrival", R"("charm")"},
        {"$s06001_pool", R"("tobin")"},
        {"$s06001_tower", "true"},
        {"$s06001_phone", R"("basket")"},
        {"$s06001_partner", R"("mireille")"},
        {"$s06001_mireille_affinity_trait", "3"},
        {"$s06001_tobin_affinity_trait", "1"},
        {"$s06001_ines_affinity_trait", "-1"},
        {"$s06001_mireille_couple_trait", R"("player")"},
        {"$s06001_dario_couple_trait", R"("ines")"},
    };
    for (const auto& [name, value] : saved) {
        EXPECT_EQ(At(vars, {name}).Dump(), value) << name;
    }

    // After a restart the launch goes home; from there the next episode opens and reads episode 1.
    Launch();
    OpenEpisode(2);
    ASSERT_NE(StoryCanvas(), nullptr);
    core::NarrativeVarsRAM& running = *StoryCanvas()->varsRAM;
    EXPECT_TRUE(running.History().Find("$s06001_tower") && running.History().Find("$s06001_tower")->AsBool());
    EXPECT_EQ(running.GetValueNoLog("$s06001_partner").AsString(), "mireille");
    struct Member {
        std::string_view name;
        int affinity;
        std::string_view couple;
    };
    for (const Member member : {Member{"mireille", 3, "player"}, Member{"ines", -1, "dario"},
                                Member{"dario", 0, "ines"}, Member{"tobin", 1, ""}}) {
        const core::NarrativeVarMarovanPtr record = running.GetMarovan(member.name);
        ASSERT_TRUE(record) << member.name;
        EXPECT_EQ(record->affinity, member.affinity) << member.name;
        EXPECT_EQ(record->couple.value_or(""), member.couple) << member.name;
    }
    shown.clear();
    PlayToTheEnd(EPISODE_TWO_CHOICES);
    EXPECT_EQ(errorsSeen, "");
    EXPECT_TRUE(ratingDeclined) << "the second episode finished asks for a rating";
    for (const std::string_view line : READ_FROM_EPISODE_ONE) {
        EXPECT_TRUE(WasShown(line)) << line;
    }
}

TEST_F(StoryJourney, TheStageAtATallerAndASquarerScreen) {
    for (const Shape& shape : SHAPES) {
        if (shape.name == "9x16") {
            continue;  // taken by the journey above
        }
        SCOPED_TRACE(shape.name);
        windowSize = shape.size;
        LaunchIntoEpisodeOne(shape.name);
        PlayToTheEnd(EPISODE_ONE_CHOICES, shape.name);
        EXPECT_EQ(errorsSeen, "");
        Quit();
    }
}

// An early build could leave the default book at its second episode without the player's name. Opening the book
// takes it back to the first episode, where the name is asked again, and the developer log says so.
TEST_F(StoryJourney, ABookLeftAtItsSecondEpisodeWithoutTheNameGoesBackToTheFirst) {
    LaunchHomeAfterTheFirstEpisode();
    core::Game& game = *core::App::GetGame();
    game.PlayerNameSet(BOOK, "");
    game.PlayingEpisodeSet(BOOK, 2);
    const std::size_t eventsBefore = AnalyticsEvents().size();
    Run("wait 2");
    Run("tap ResumePlay");
    ASSERT_TRUE(Until([] { return PreviewShows(BOOK); })) << Run("screen").Dump();
    EXPECT_EQ(game.PlayingEpisodeGet(BOOK), 1);
    EXPECT_TRUE(Until([this, eventsBefore] {
        const std::vector<base::Json> events = AnalyticsEvents();
        return std::any_of(
            events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(), [](const base::Json& event) {
                return event.GetString("name") == "developer_log" && base::Contains(event.Dump(), "missing_playername");
            });
    }));
    Quit();
    EXPECT_EQ(At(DiskProfile("phone"), {"library", BOOK}).GetString("episode"), "1") << "and it is saved";
}

TEST_F(StoryJourney, ABrokenScriptEndsAtHomeWithNothingLost) {
    struct Broken {
        std::string_view what;
        std::string_view bytes;   // the script asset as stored, when it is not a script at all
        std::string_view source;  // else the script, compiled
    };
    const Broken cases[] = {
        {"an unreadable script asset", "this is not a compiled story", {}},
        {"a line calling a function the story does not have, after one reading a variable never set",
         {},
         "=== S06_E006\nMe: A calm start.\nif $never_set\n  Me: Never.\nend\nMe: {= noSuchFunction(1)}\n"},
    };
    // Progress and story variables to lose: episode 1 played. The broken script is the episode still to come, which
    // the book's package does not carry yet (the package's scripts are mounted over the journey's).
    LaunchIntoEpisodeOne();
    PlayToTheEnd(EPISODE_ONE_CHOICES);
    NameTheHeroine();
    Quit();
    const std::string gems = At(DiskProfile("phone"), {"status"}).GetString("gems");
    const std::string storyVars = FileBytes(StoryVarsFile());
    ASSERT_NE(storyVars, "");
    ASSERT_EQ(At(DiskProfile("phone"), {"library", BOOK}).GetString("episode"), "2");

    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.what);
        if (broken.source.empty()) {
            WriteEpisodeAsset(6, broken.bytes);
        } else {
            WriteEpisode(6, broken.source);
        }
        const std::size_t eventsBefore = AnalyticsEvents().size();
        Launch();
        OpenEpisode(6);
        shown.clear();
        PlayToTheEnd({});
        EXPECT_EQ(WasShown("A calm start."), !broken.source.empty()) << "the lines before the fault are played";
        EXPECT_TRUE(base::Contains(errorsSeen, "Unable to play the episode")) << errorsSeen;
        const std::vector<base::Json> events = AnalyticsEvents();
        const bool reported = std::any_of(
            events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(),
            [](const base::Json& event) { return base::Contains(event.Dump(), "error_loading_narrative"); });
        EXPECT_TRUE(reported) << "the developer log names the failure";
        const bool warned = std::any_of(
            events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(), [](const base::Json& event) {
                return event.GetString("name") == "narrativeWarning" && base::Contains(event.Dump(), "never_set");
            });
        EXPECT_EQ(warned, !broken.source.empty()) << "the variable never set is reported";
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        Quit();
        EXPECT_EQ(At(DiskProfile("phone"), {"library", BOOK}).GetString("episode"), "2") << "no episode counted";
        EXPECT_EQ(FileBytes(StoryVarsFile()), storyVars) << "the story variables untouched";
        EXPECT_EQ(At(DiskProfile("phone"), {"status"}).GetString("gems"), gems);
    }

    // A book the catalogue does not hold ends at home as well, and the developer log names the failure.
    const std::size_t eventsBefore = AnalyticsEvents().size();
    Launch();
    Run("until " + std::string(core::Constants::SCENE_LIBRARY));
    core::ScreenLoader::FadeOut();
    Run("wait 2");
    core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(UNKNOWN_BOOK_ID, 1);
    core::ScreenLoader::Open(STORY, true);
    Run("until " + std::string(STORY));
    Run("until " + std::string(core::Constants::SCENE_LIBRARY));
    EXPECT_TRUE(Until([this, eventsBefore] {
        const std::vector<base::Json> events = AnalyticsEvents();
        return std::any_of(
            events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end(), [](const base::Json& event) {
                return event.GetString("name") == "developer_log" && base::Contains(event.Dump(), "error_loading_book");
            });
    })) << "the developer log names the failure";
    Quit();
    EXPECT_EQ(At(DiskProfile("phone"), {"library", BOOK}).GetString("episode"), "2");
    EXPECT_EQ(FileBytes(StoryVarsFile()), storyVars);
}

}  // namespace
}  // namespace journeys::testing
