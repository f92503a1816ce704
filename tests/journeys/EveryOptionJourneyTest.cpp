// Every episode of every book, read through by taps until each of its options has been taken at least once: the
// released episodes of the built catalogue, a book's test script as the QA panel plays it, and the episodes of a staged
// book that the catalogue leaves out, which fail. Each run opens the episode from home and goes to its end, answering
// the story's popups as a player would, paying for premium options, pictures and pins; the next run takes, at each set
// of options, one not yet taken, or failing that the one that last led on to options not yet taken. A run fails on any
// error line, an unknown command or word of a command, a missing picture, sound, character or text, a missing text key
// on screen, and an episode that never ends; the report names the episode and the choices that led there. A picture of
// each set of options and each popup, the first time, goes to build/pictures/every-option.
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "home/library/LibraryData.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

// One episode to read through: the test script is episode 0.
struct Episode {
    std::string book;
    int number = 0;
};

std::string Named(const Episode& episode) {
    return base::Format("{0}_E{1:000}", episode.book, episode.number);
}
std::string EpisodeName(const ::testing::TestParamInfo<Episode>& info) {
    return Named(info.param);
}
void PrintTo(const Episode& episode, std::ostream* out) {
    *out << Named(episode);
}

// The episodes of a staged book's package, by the numbers of its scripts.
std::vector<int> PackagedEpisodes(const std::filesystem::path& staged, const std::string& book) {
    std::vector<int> numbers;
    const std::filesystem::path scripts = staged / "game" / book / "Books/BooksData" / book / "Narrative";
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(scripts, error)) {
        // Narrative_SNN_ENNN.bytes
        const std::string name = file.path().stem().string();
        const std::size_t at = name.rfind("_E");
        int number = 0;
        if (file.path().extension() == ".bytes" && at != std::string::npos &&
            std::from_chars(name.data() + at + 2, name.data() + name.size(), number).ptr == name.data() + name.size()) {
            numbers.push_back(number);
        }
    }
    std::ranges::sort(numbers);
    return numbers;
}

// The staged catalogue's books with their released episodes, and each book's test script where its staged package
// carries one. A staged book the catalogue leaves out comes too, with its packaged episodes, so that its run fails
// rather than the book going unread.
std::vector<Episode> BuiltEpisodes() {
    const std::filesystem::path staged = STAGED_PACKAGES;
    std::vector<Episode> episodes;
    const auto catalogue =
        base::Json::TryParse(base::ReadFile(staged / "game/library/Books/library.json").value_or(""));
    if (!catalogue) {
        return episodes;
    }
    std::set<std::string> listed;
    for (const auto& [group, shelf] : (*catalogue)["groups"].Members()) {
        for (const auto& [book, entry] : shelf["books"].Members()) {
            listed.insert(book);
            if (std::ranges::count(PackagedEpisodes(staged, book), 0) > 0) {
                episodes.push_back({book, 0});
            }
            for (int number = 1; number <= entry["episodes"].AsInt64(); ++number) {
                episodes.push_back({book, number});
            }
        }
    }
    std::error_code error;
    for (const auto& package : std::filesystem::directory_iterator(staged / "game", error)) {
        const std::string book = package.path().filename().string();
        if (!listed.contains(book)) {
            for (const int number : PackagedEpisodes(staged, book)) {
                episodes.push_back({book, number});
            }
        }
    }
    return episodes;
}

// What a player holds to take any option, however priced.
constexpr int GEMS = 5000;
constexpr int TICKETS = 50;
// Runs of one episode before the options still untaken are reported.
constexpr int MAX_RUNS = 12;
// Moves of one run, about a tenth of a second of game time each: an episode reads in a few minutes.
constexpr int MAX_MOVES = 9000;
// Moves that a popup of none of the story's kinds may stand in front before the run gives up.
constexpr int MAX_MOVES_UNDER_A_POPUP = 100;

// Warnings that mean the content asks for something the game cannot find or cannot use: a command, a word of a
// command or a variable nobody knows, a sound, a picture, a template or a character that is not there, a line or
// an option without its text, a value of the wrong kind.
constexpr std::string_view MISSING[] = {
    "UNKNOWN",   "Unknown",   "sound file",   "Cannot decode", "Mismatch",      "not found",
    "Not found", "NOT FOUND", "No found",     "missing",       "Unable to",     "has no picture",
    "Can't",     "CAN'T",     "EXCEPTION",    "Exception",     "INVALID",       "Invalid",
    "Skip Shot", "no text",   "not resolved", "not chosen",    "No cast place", "No off-screen voice"};
// Warnings those words match that tell of nothing missing: a layered player's face, shown before any expression was
// set, asks for the expression "none" and shows the idle one, as it should; two screen changes that overlap each
// get their own curtain.
constexpr std::string_view NOT_MISSING[] = {"Not found animation:none", "REASON: Found instance"};

bool IsFault(base::Log::Level level, std::string_view text) {
    const auto says = [text](std::string_view words) { return base::Contains(text, words); };
    return level == base::Log::Level::Error ||
           (level == base::Log::Level::Warning && std::ranges::any_of(MISSING, says) &&
            !std::ranges::any_of(NOT_MISSING, says));
}

// Which options have been taken, and where each last led: the plan of the next run.
class Coverage {
public:
    explicit Coverage(const std::vector<std::string>& script) : options(script.begin(), script.end()) {}

    // The option to take among those offered.
    std::size_t Pick(const std::vector<std::string>& offered) const {
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (!taken.contains(offered[i])) {
                return i;
            }
        }
        for (std::size_t i = 0; i < offered.size(); ++i) {
            const auto led = ledTo.find(offered[i]);
            if (led != ledTo.end() &&
                std::ranges::any_of(led->second, [this](const std::string& later) { return !taken.contains(later); })) {
                return i;
            }
        }
        return 0;
    }
    void Offered(const std::vector<std::string>& offered) {
        for (const std::string& id : offered) {
            options.insert(id);
            for (const std::string& earlier : run) {
                ledTo[earlier].insert(id);
            }
        }
    }
    // Returns whether the option was new.
    bool Take(const std::string& id) {
        run.push_back(id);
        ledTo[id].clear();
        return taken.insert(id).second;
    }
    void StartRun() { run.clear(); }
    std::vector<std::string> Untaken() const {
        std::vector<std::string> left;
        std::ranges::copy_if(options, std::back_inserter(left),
                             [this](const std::string& id) { return !taken.contains(id); });
        return left;
    }

private:
    std::set<std::string> options;
    std::set<std::string> taken;
    std::map<std::string, std::set<std::string>> ledTo;
    std::vector<std::string> run;
};

// Reads one book's episodes through by taps, and tells what went wrong on the way.
class EpisodeReading : public Journey {
protected:
    EpisodeReading()
        : capture([this](base::Log::Level level, std::string_view text) {
              if (IsFault(level, text)) {
                  const std::lock_guard lock(faultsMutex);
                  runFaults.emplace_back(text);
              }
          }) {}

    // Reads the episode through from its start until every option of the plan has been taken, or a run took none
    // that was new, or the runs ran out; what went wrong in each run, one report a run.
    std::vector<std::string> ReadEveryOption(Coverage& coverage) {
        std::vector<std::string> reports;
        std::vector<std::string> left = coverage.Untaken();
        for (int run = 1; run <= MAX_RUNS; ++run) {
            const bool ended = ReadThrough(episode.number, coverage);
            if (std::optional<std::string> report = RunReport(base::Format("run {0} of {1}", run, Named(episode)))) {
                reports.push_back(std::move(*report));
            }
            const std::vector<std::string> now = coverage.Untaken();
            if (!ended || now.empty() || now == left) {
                break;
            }
            left = now;
        }
        return reports;
    }

    // The book's earlier episodes, each read through once as a player comes to this one, so that it finds the
    // story variables they leave. Their faults are their own runs' to report.
    void ReadTheEpisodesBefore() {
        for (int number = 1; number < episode.number; ++number) {
            Coverage first(ScriptOptions(episode.book, number).value_or(std::vector<std::string>{}));
            const bool ended = ReadThrough(number, first);
            const std::optional<std::string> report =
                RunReport(base::Format("{0}, read before it", Named({episode.book, number})));
            ASSERT_TRUE(ended) << report.value_or("");
        }
    }

    // The run's faults, once each, after the run's name and the choices that led to them; nothing for a run without
    // one.
    std::optional<std::string> RunReport(std::string_view run) {
        std::vector<std::string> faults;
        {
            const std::lock_guard lock(faultsMutex);
            faults.swap(runFaults);
        }
        std::vector<std::string> once;
        for (std::string& fault : faults) {
            if (std::ranges::find(once, fault) == once.end()) {
                once.push_back(std::move(fault));
            }
        }
        if (once.empty()) {
            return std::nullopt;
        }
        return base::Format("{0}, choosing {1}:\n  {2}", run,
                            path.empty() ? std::string("nothing") : base::Join(path, " > "), base::Join(once, "\n  "));
    }

    Episode episode;

private:
    // Reads that episode through once from its start, taking at each set of options the one the plan picks;
    // false when it never ended.
    bool ReadThrough(int number, Coverage& coverage) {
        coverage.StartRun();
        path.clear();
        picturing = number == episode.number;
        core::Game& game = *core::App::GetGame();
        game.SetGems(GEMS);
        game.SetTickets(TICKETS);
        // The autosave outlives the episode's end, and an episode played again would replay it to that end; the
        // restart popup deletes it before an episode is played again, and so does each run.
        game.DeleteAutosaves();
        OpenEpisode(*session, episode.book, number, number == 0);
        int movesUnderAPopup = 0;
        for (int move = 0; move < MAX_MOVES && !HomeAskedFor(); ++move) {
            LookForMissingKeys();
            PictureANewPopup();
            if (AnswerStoryPopup(*session, windowSize)) {
                continue;
            }
            if (CloseInterstitial(*session)) {
                continue;
            }
            // A popup the player has no answer to covers the story: it may go by itself, or else it ends the run.
            if (const std::optional<std::string> popup = core::PopupManager::FrontPopupName()) {
                if (++movesUnderAPopup == MAX_MOVES_UNDER_A_POPUP) {
                    Fault("the popup " + *popup + " stands in front of the story, with nothing to answer it");
                    break;
                }
                Run("wait 0.1");
                continue;
            }
            movesUnderAPopup = 0;
            AdvanceStory(*session, [&] { Choose(coverage); });
        }
        const bool ended = HomeAskedFor();
        if (!ended) {
            Fault(base::Format("the episode did not end; the screen shows {0}", Run("screen")["texts"].Dump()));
            return false;
        }
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        Run("wait 2");
        return ended;
    }

    // Takes the option the plan picks among those shown. One that the story does not take when tapped is a fault,
    // and counts as taken, so that the run goes on with another.
    void Choose(Coverage& coverage) {
        const std::vector<std::string> offered = OfferedNow();
        coverage.Offered(offered);
        if (picturing && pictured.insert(base::Join(offered, " ")).second) {
            Picture(base::Format("options-{0}", ++setsPictured));
        }
        core::NarrativeOption& option = *ShownOptions()[coverage.Pick(offered)];
        const std::string id = OptionId(option);
        const std::string seen = base::Format("\"{0}\" ({1})", option.RawText, id);
        coverage.Take(id);
        const bool tapped = TapOption(*session, windowSize, option);
        Run("wait 1.5");
        if (!tapped || OfferedNow() == offered) {
            Fault("the story did not take the option " + seen);
        } else {
            path.push_back(seen);
        }
    }

    // The line ids of the options on show.
    static std::vector<std::string> OfferedNow() {
        std::vector<std::string> offered;
        for (const core::NarrativeOption* option : ShownOptions()) {
            offered.push_back(OptionId(*option));
        }
        return offered;
    }

    // The first time each popup of the story stands in front, its picture.
    void PictureANewPopup() {
        const std::optional<std::string> popup = core::PopupManager::FrontPopupName();
        if (picturing && popup && pictured.insert(*popup).second) {
            Run("wait 1");
            Picture(*popup);
        }
    }

    void Picture(std::string_view name) {
        const std::filesystem::path folder = JourneyPictures("every-option");
        std::filesystem::create_directories(folder);
        Run("shot " + (folder / base::Format("{0}-{1}.png", Named(episode), name)).string());
    }

    void LookForMissingKeys() {
        const base::Json screen = Run("screen");
        for (const base::Json& text : screen["texts"].Items()) {
            if (text.AsString().starts_with("*")) {
                Fault("a text key is missing: " + text.AsString());
            }
        }
    }

    void Fault(std::string text) {
        const std::lock_guard lock(faultsMutex);
        runFaults.push_back(std::move(text));
    }

    base::Log::ScopedSink capture;
    std::mutex faultsMutex;
    std::vector<std::string> runFaults;
    // The options taken so far in this run, as the player saw them.
    std::vector<std::string> path;
    // The sets of options and the popups pictured so far, of the episode itself (not of those read before it).
    std::set<std::string> pictured;
    int setsPictured = 0;
    bool picturing = false;
};

class EveryOptionJourney : public EpisodeReading, public ::testing::WithParamInterface<Episode> {
protected:
    EveryOptionJourney() { episode = GetParam(); }
};

TEST_P(EveryOptionJourney, EveryOptionIsTakenWithoutAFault) {
    LaunchHomeAfterTheFirstEpisode();
    const core::LibraryData::BookPtr book = core::App::Library()->GetBook(std::string_view(episode.book));
    ASSERT_TRUE(book) << "the game's catalogue holds " << episode.book;
    ASSERT_LE(episode.number, book->GetEpisodesReleased());
    ASSERT_TRUE(DownloadBook(*session, episode.book)) << "the book's package came";
    const std::optional<std::vector<std::string>> script = ScriptOptions(episode.book, episode.number);
    ASSERT_TRUE(script) << "the book's package has a script for the episode";
    if (const std::optional<std::string> report = RunReport("the launch and the book's download")) {
        ADD_FAILURE() << *report;
    }
    ReadTheEpisodesBefore();
    if (HasFatalFailure()) {
        return;
    }
    Coverage coverage(*script);
    for (const std::string& report : ReadEveryOption(coverage)) {
        ADD_FAILURE() << report;
    }
    EXPECT_EQ(coverage.Untaken(), std::vector<std::string>{}) << "every option of the script was taken";
}

INSTANTIATE_TEST_SUITE_P(Books, EveryOptionJourney, ::testing::ValuesIn(BuiltEpisodes()), EpisodeName);

// An episode of the journey's own with a command nobody serves, and a sound the game lacks on one of two paths.
constexpr std::string_view FAULTY = R"(=== S06_E009
@ scene DAYWEAR terrace_day In
Mireille: Two roads, and only one has been swept.
@ frobnicate loudly
choose
  - Take the left road.
      @ playSound No_Such_Sound
      Mireille: Left it is.
  - Take the right road.
      Mireille: Right it is.
end
Mireille: Home, then.
)";

using FaultyEpisodeJourney = EpisodeReading;

TEST_F(FaultyEpisodeJourney, EachRunReportsItsFaultsAfterTheChoicesThatLedThere) {
    episode = {"sunvara_6", 9};
    WriteEpisode(episode.book, "06", episode.number, FAULTY);
    LaunchHomeAfterTheFirstEpisode();
    Coverage coverage(ScriptOptions(episode.book, episode.number).value());
    const std::vector<std::string> reports = ReadEveryOption(coverage);
    EXPECT_EQ(coverage.Untaken(), std::vector<std::string>{}) << "both roads were taken";
    ASSERT_EQ(reports.size(), 2U);
    EXPECT_TRUE(base::Contains(reports[0], "run 1 of sunvara_6_E009, choosing \"Take the left road.\"")) << reports[0];
    EXPECT_TRUE(base::Contains(reports[0], "UNKNOWN Command: frobnicate loudly")) << reports[0];
    EXPECT_TRUE(base::Contains(reports[0], "Unknown sound \"No_Such_Sound\"")) << reports[0];
    EXPECT_TRUE(base::Contains(reports[1], "run 2 of sunvara_6_E009, choosing \"Take the right road.\"")) << reports[1];
    EXPECT_TRUE(base::Contains(reports[1], "UNKNOWN Command: frobnicate loudly")) << reports[1];
    EXPECT_FALSE(base::Contains(reports[1], "No_Such_Sound")) << "the right road plays no sound";
}

// An episode of the journey's own with one fault of each other kind the content can make: a scene without its
// picture, a character the book does not have, in a command and on stage, a look of the lights and a cut scene
// that do not exist, and a text key on screen that the texts lack; and what each leaves in the run's report.
constexpr std::string_view FAULTS_OF_EACH_KIND = R"(=== S06_E010
@ scene DAYWEAR no_such_place In
Mireille: Where are we?
@ actor nobody_happy left
@ lights purple
@ cutscene
@ affinity nobody 1 show
*story_noSuchKey
Mireille: Home, then.
)";
constexpr std::string_view FAULTS_REPORTED[] = {"Not found Scene Books/BooksData/sunvara_6/Scenes/no_such_place",
                                                "Not found Avatar to instance",
                                                "CAN'T SET TRAIT AFFINITY FOR MAROVAN: nobody",
                                                "Command Lights. Unknown parameter purple",
                                                "Unknown CutScene!",
                                                "a text key is missing: *story_noSuchKey"};

TEST_F(FaultyEpisodeJourney, EveryKindOfFaultFailsTheRun) {
    episode = {"sunvara_6", 10};
    WriteEpisode(episode.book, "06", episode.number, FAULTS_OF_EACH_KIND);
    LaunchHomeAfterTheFirstEpisode();
    Coverage coverage(ScriptOptions(episode.book, episode.number).value());
    const std::vector<std::string> reports = ReadEveryOption(coverage);
    ASSERT_EQ(reports.size(), 1U);
    for (const std::string_view fault : FAULTS_REPORTED) {
        EXPECT_TRUE(base::Contains(reports[0], fault)) << fault << " is not in " << reports[0];
    }
}

}  // namespace
}  // namespace journeys::testing
