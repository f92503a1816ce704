// A player whose game is killed in the middle of an episode finds it where it was. Two phones play every released
// episode of the default book in turn with the same seeded random choices: one straight through, the other killed
// right after a choice and launched again, after every choice of the first episode (the one with the most kinds of
// scene) and after the first and the last choice of each later one, whose resume replays the whole episode. After
// each resume the story must be exactly where the straight run was after that choice: the same scene, cast and
// outfits on the stage, the same next line, the same story variables and cast records, the same prices on the next
// choice and the same gem balance; and each episode ends with the same story variables and gems on both phones. An
// autosave that no longer fits its script, or that is damaged, is passed over and the episode starts from its
// beginning.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Enum.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/ScriptAssets.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view STRAIGHT = "straight";
constexpr std::string_view KILLED = "killed";
constexpr unsigned SEED = 20261229;
constexpr std::string_view AUTOSAVE = "Autosave_sunvara_6.json";
// An episode number the book's package carries no script for, so that the journey's own script is the one played.
constexpr int OWN_EPISODE = 9;
// An interstitial shows as the simulated ad, which the player closes.
constexpr std::string_view END_AD_TITLE = "Simulated ad";
constexpr std::string_view END_AD_BUTTON = "Close";

core::NarrativeCanvas* Canvas() {
    return core::NarrativeCanvas::GetInstance();
}

// What the player finds right after a choice: the stage and the story at the first line that rests on screen,
// and the prices of the next choice once it shows.
struct AfterChoice {
    std::string line;
    std::string scene;
    std::string sceneDress;
    int sceneChanges = 0;
    std::vector<std::string> cast;
    std::string playerDress;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> records;
    int gems = 0;
    std::vector<std::string> nextPrices;

    bool operator==(const AfterChoice&) const = default;
};

// How a test failure shows one.
void PrintTo(const AfterChoice& seen, std::ostream* out) {
    std::string text = "\nline: " + seen.line + "\nscene: " + seen.scene + " in " + seen.sceneDress + ", change " +
                       std::to_string(seen.sceneChanges) + "\nplayer: " + seen.playerDress + "\ncast:";
    for (const std::string& member : seen.cast) {
        text += " " + member;
    }
    text += "\ngems: " + std::to_string(seen.gems) + "\nnext prices:";
    for (const std::string& price : seen.nextPrices) {
        text += " " + price;
    }
    for (const auto& [name, value] : seen.variables) {
        text += "\n  " + name + " = " + value;
    }
    for (const auto& [name, value] : seen.records) {
        text += "\n  " + name + ": " + value;
    }
    *out << text << "\n";
}

std::string DressName(core::AvatarDress dress) {
    return std::string(base::EnumName(dress));
}

// The picture on show: the newest one standing under the scene root.
std::string ScenePicture(const core::NarrativeCanvas& canvas) {
    if (!canvas.sceneRoot) {
        return "-";
    }
    std::string name = "-";
    for (const auto& picture : canvas.sceneRoot->Children()) {
        if (picture && picture->ActiveSelf() && !picture->IsDestroying()) {
            name = picture->Name();
        }
    }
    return name;
}

class ResumeJourney : public Journey {
protected:
    ResumeJourney() : sink([this](base::Log::Level, std::string_view text) { logged.emplace_back(text); }) {}

    // Where the story stands now, for the comparison after a choice.
    static AfterChoice Observe() {
        AfterChoice seen;
        core::NarrativeCanvas& canvas = *Canvas();
        seen.line = canvas.currentGroup->text->PlainText();
        seen.scene = ScenePicture(canvas);
        seen.sceneDress = DressName(canvas.sceneDress);
        seen.sceneChanges = canvas.numSceneChanges;
        for (const auto& slot : canvas.groupMarovans) {
            seen.cast.push_back(slot && slot->GetMarovan() ? *slot->GetMarovan() + " " + DressName(slot->GetDress())
                                                           : "-");
        }
        for (const auto& portrait : canvas.groupSnapshot) {
            if (portrait && portrait->GetMarovan()) {
                seen.cast.push_back("top " + *portrait->GetMarovan() + " " + DressName(portrait->GetDress()));
            }
        }
        seen.playerDress = canvas.groupPlayer ? DressName(canvas.groupPlayer->GetDress()) : "-";
        for (const auto& [name, value] : canvas.varsRAM->Variables()) {
            seen.variables[name] = value.AsString();
        }
        for (const auto& [name, record] : canvas.varsRAM->MarovanRecords()) {
            if (record) {
                seen.records[name] =
                    base::Format("affinity {0} couple {1}", record->affinity, record->couple.value_or("-"));
            }
        }
        seen.gems = core::App::GetGame()->Gems();
        return seen;
    }

    // Steps until a line rests, a choice shows or the story has asked for home; taps nothing.
    enum class Stop { Line, Choice, Home };
    Stop StepToRest() {
        for (int step = 0; step < 3000; ++step) {
            if (HomeAskedFor()) {
                return Stop::Home;
            }
            if (AnswerPopup()) {
                continue;
            }
            // The end of an episode may show an ad first; the player closes it.
            if (Shows(END_AD_TITLE)) {
                Run("tap " + std::string(END_AD_BUTTON));
            }
            // Taps reach the story once the overlay that brought it in has gone.
            if (Canvas() != nullptr && !Canvas()->InReplay() && core::ScreenLoader::IsOpen() == nullptr) {
                if (!ShownOptions().empty() && OptionsStandStill(*session)) {
                    return Stop::Choice;
                }
                if (LineResting()) {
                    return Stop::Line;
                }
            }
            Run("wait 0.1");
        }
        const core::NarrativeCanvas* canvas = Canvas();
        ADD_FAILURE() << "the story stands still in " << Scene() << ": "
                      << (canvas == nullptr
                              ? std::string("no story player")
                              : base::Format("replay {0} line {1} options {2} slot {3} loader {4}", canvas->InReplay(),
                                             canvas->waitingForLineContinue, canvas->waitingForOptionSelection,
                                             canvas->currentGroup ? canvas->currentGroup->GetObject().Name() : "-",
                                             core::ScreenLoader::IsOpen() != nullptr))
                      << " " << Run("screen")["texts"].Dump();
        return Stop::Home;
    }
    // Taps on through the lines to the next choice, or to the end of the episode.
    Stop PlayToChoice() {
        for (;;) {
            const Stop stop = StepToRest();
            if (stop != Stop::Line) {
                return stop;
            }
            Run("tap ClickScreen");
        }
    }
    // The seeded choice k of the episode, among the options shown.
    static int SeededChoice(int episode, int k, std::size_t options) {
        std::mt19937 random(SEED + static_cast<unsigned>(episode * 1000 + k));
        return static_cast<int>(random() % options);
    }
    // Taps the option where the stage shows it, through the real hit test: a pin off the screen is brought in by
    // dragging the map, a picture is confirmed. A priced option the gems do not cover gives way to the first free
    // one, as a player without the store would choose.
    bool Choose(int option) {
        const std::vector<core::NarrativeOption*> options = ShownOptions();
        core::NarrativeOption* chosen = options.at(static_cast<std::size_t>(option));
        if (chosen->Price > core::App::GetGame()->Gems()) {
            const auto free =
                std::ranges::find_if(options, [](const core::NarrativeOption* o) { return o->Price <= 0; });
            chosen = free != options.end() ? *free : chosen;
        }
        if (!TapOption(*session, windowSize, *chosen)) {
            ADD_FAILURE() << "the option " << chosen->GetObject().Name() << " took no tap";
            return false;
        }
        return true;
    }
    bool AnswerPopup() { return AnswerStoryPopup(*session, windowSize); }
    static std::vector<std::string> Prices() {
        std::vector<std::string> prices;
        for (const core::NarrativeOption* button : ShownOptions()) {
            prices.push_back(std::to_string(button->Price) + button->PremiumType);
        }
        return prices;
    }

    // Plays the episode to its end; after each choice what the player finds is handed to `after` with the
    // choice's number. When `after` kills and relaunches the game, the run goes on in the resumed one.
    // Answers the number of choices made.
    int PlayEpisode(int episode, const std::function<void(int, AfterChoice&)>& after) {
        std::optional<AfterChoice> pending;
        int k = 0;
        for (;;) {
            const Stop stop = PlayToChoice();
            if (pending) {
                pending->nextPrices = stop == Stop::Choice ? Prices() : std::vector<std::string>{};
                after(k - 1, *pending);
                pending.reset();
                // The resumed game is at the first line after the choice: on to the next choice from there.
                continue;
            }
            if (stop == Stop::Home) {
                return k;
            }
            if (!Choose(SeededChoice(episode, k, ShownOptions().size()))) {
                return k;
            }
            ++k;
            afterChoiceHook(k - 1);
            if (StepToRest() == Stop::Line) {
                pending = Observe();
            }
        }
    }

    // The launch into the episode: a new player's first launch leads into episode 1 by itself; later ones go home,
    // from where the episode opens.
    void LaunchInto(std::string_view device, int episode) {
        Launch(device);
        // The launch keeps only warnings; the journey reads the story player's account of the autosave too.
        base::Log::SetMinimumLevel(base::Log::Level::Info);
        if (episode == 1 && !startedBook[std::string(device)]) {
            Run("until " + std::string(STORY));
            // The book opens with the avatar's creation and the name; the book then counts as started, and the
            // launches after it go home.
            startedBook[std::string(device)] = CompleteCreation(*session, windowSize);
        } else {
            // A game killed before its last save reached the cloud asks at the next launch which game to keep; the
            // player keeps the one on this device.
            for (int step = 0; step < 600 && Scene() != core::Constants::SCENE_LIBRARY; ++step) {
                if (Shows("Keep device")) {
                    session->Execute("tap Keep device");
                } else if (Popup() && Shows("Yes")) {
                    session->Execute("tap Yes");
                }
                Run("wait 0.1");
            }
            OpenFromHome(episode);
            return;
        }
        UntilSetUp();
    }
    // From home, the episode opens as the home scene opens it past the ticket gate, so that its end counts it.
    void OpenFromHome(int episode) {
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        core::ScreenLoader::FadeOut();
        Run("wait 1");
        core::RunnerLibrary::GetInstance()->PlayNoTicket(std::string(BOOK), episode);
        Run("until " + std::string(STORY));
        UntilSetUp();
    }
    // The story player has set the episode up.
    void UntilSetUp() {
        for (int step = 0; step < 100 && (Canvas() == nullptr || !Canvas()->runtimeProgress.runtimeSave); ++step) {
            Run("wait 0.1");
        }
        ASSERT_NE(Canvas(), nullptr);
        ASSERT_TRUE(Canvas()->runtimeProgress.runtimeSave);
    }
    // After an episode, back home: a heroine not named yet is named, so that the next launch goes home instead of
    // starting the book over. What the phone keeps on its disk then is answered.
    struct Kept {
        std::string episodes;
        std::string gems;
    };
    Kept FinishEpisode(std::string_view device) {
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        if (!startedBook[std::string(device)]) {
            core::App::GetGame()->PlayerNameSet(BOOK, "Alex");
            core::App::GetGame()->Save(true, true);
            startedBook[std::string(device)] = true;
        }
        Run("wait 2");
        return {DiskStoryVars(device)["seasons"]["06"]["episodes"].Dump(),
                DiskProfile(device)["status"].GetString("gems")};
    }

    std::filesystem::path AutosaveFile(std::string_view device) const {
        return DataFolder(device) / "Data" / std::string(AUTOSAVE);
    }
    bool WasLogged(std::string_view part) const {
        return std::ranges::any_of(logged, [part](const std::string& line) { return base::Contains(line, part); });
    }
    void WriteEpisode(int episode, std::string_view source) {
        const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
        const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(BOOK) / "Narrative";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S06_E{0:000}.bytes", episode), std::ios::binary)
            << story::MakeScriptAsset(compiled, "en").Serialize();
        moreContent = {root / "content"};
    }

    // After each choice is tapped: by default the player watches the chosen button go.
    std::function<void(int)> afterChoiceHook = [this](int) { Run("wait 1.5"); };
    std::map<std::string, bool> startedBook;
    std::vector<std::string> logged;
    base::Log::ScopedSink sink;
};

TEST_F(ResumeJourney, AGameKilledAfterAChoiceResumesExactlyWhereTheStraightRunWas) {
    // The released episodes, as the catalogue gives them, that the book ships a script for.
    Launch(STRAIGHT);
    Run("until " + std::string(STORY));
    const core::LibraryData::BookPtr book = core::App::Library()->GetBook(BOOK);
    ASSERT_TRUE(book);
    std::vector<int> episodes;
    for (int episode = 1; episode <= book->GetEpisodesReleased(); ++episode) {
        if (dialogue::LoadVrellProgram(
                base::Format("Books/BooksData/{0}/Narrative/Narrative_S06_E{1:000}", BOOK, episode)) != nullptr) {
            episodes.push_back(episode);
        }
    }
    ASSERT_GE(episodes.size(), 2u);
    ASSERT_EQ(episodes.front(), 1);
    Kill();
    std::filesystem::remove_all(DataFolder(STRAIGHT));

    // The straight run plays every episode in one go, from home to home.
    std::map<int, std::vector<AfterChoice>> straight;
    std::map<int, int> choices;
    std::map<int, Kept> straightKept;
    for (const int episode : episodes) {
        SCOPED_TRACE("straight, episode " + std::to_string(episode));
        if (episode == episodes.front()) {
            LaunchInto(STRAIGHT, episode);
        } else {
            OpenFromHome(episode);
        }
        std::vector<AfterChoice>& seen = straight[episode];
        choices[episode] = PlayEpisode(episode, [&seen](int, AfterChoice& after) { seen.push_back(after); });
        ASSERT_FALSE(seen.empty()) << "the episode offers choices";
        straightKept[episode] = FinishEpisode(STRAIGHT);
    }
    Quit();

    // The killed run: the game dies as soon as the choice is saved, and comes back.
    for (const int episode : episodes) {
        SCOPED_TRACE("killed, episode " + std::to_string(episode));
        const std::vector<AfterChoice>& reference = straight[episode];
        const int last = choices[episode] - 1;
        const bool everyChoice = episode == episodes.front();
        const auto killedAfter = [everyChoice, last](int k) { return everyChoice || k == 0 || k == last; };
        int resumes = 0;
        if (episode == episodes.front()) {
            LaunchInto(KILLED, episode);
        } else {
            OpenFromHome(episode);
        }
        afterChoiceHook = [this, episode, &resumes, &killedAfter](int k) {
            if (!killedAfter(k)) {
                Run("wait 1.5");
                return;
            }
            SCOPED_TRACE("choice " + std::to_string(k + 1));
            Run("wait 0.2");  // the choice is on disk the moment it is made
            ASSERT_TRUE(std::filesystem::exists(AutosaveFile(KILLED)));
            Kill();
            LaunchInto(KILLED, episode);
            ++resumes;
        };
        PlayEpisode(episode, [&reference, &killedAfter](int k, AfterChoice& seen) {
            ASSERT_LT(static_cast<std::size_t>(k), reference.size()) << "the resumed story took another path";
            if (killedAfter(k)) {
                EXPECT_EQ(seen, reference[static_cast<std::size_t>(k)]) << "resumed after choice " << k + 1;
            }
        });
        afterChoiceHook = [this](int) { Run("wait 1.5"); };
        const Kept kept = FinishEpisode(KILLED);
        EXPECT_EQ(resumes, everyChoice ? choices[episode] : std::min(choices[episode], 2));

        // Both phones end the episode with the same story variables and the same gems.
        EXPECT_EQ(kept.episodes, straightKept[episode].episodes);
        EXPECT_EQ(kept.gems, straightKept[episode].gems);
    }
    Quit();
}

// The journey's own episode, opening with that line.
std::string OwnScript(std::string_view opening) {
    return base::Format(
        "=== S06_E009\n@ scene DAYWEAR terrace_day In\n{0}\nMe: Then we wait on the jetty.\n"
        "choose\n  - Sit on the steps.\n  - Walk along the shore.\nend\nThe tide comes in.\n",
        opening);
}
constexpr std::string_view OPENING = "The boat is late again.";
constexpr std::string_view CHANGED_OPENING = "The boat is early for once.";

TEST_F(ResumeJourney, AnAutosaveOfAChangedScriptOrADamagedOneIsPassedOverAndTheEpisodeStartsAfresh) {
    // A player who has started the book, killed right after the first choice of an episode.
    LaunchInto(KILLED, 1);
    core::App::GetGame()->PlayerNameSet(BOOK, "Alex");
    core::App::GetGame()->Save(true, true);
    startedBook[std::string(KILLED)] = true;
    Run("wait 2");
    Kill();
    WriteEpisode(OWN_EPISODE, OwnScript(OPENING));
    // Each case starts from the script as it was, with no autosave.
    const auto killAfterFirstChoice = [this] {
        WriteEpisode(OWN_EPISODE, OwnScript(OPENING));
        std::filesystem::remove(AutosaveFile(KILLED));
        LaunchInto(KILLED, OWN_EPISODE);
        ASSERT_EQ(PlayToChoice(), Stop::Choice);
        ASSERT_TRUE(Choose(1));
        Run("wait 0.2");
        Kill();
    };

    struct Case {
        std::string_view what;
        std::function<void()> spoil;
        std::string_view logged;
        std::string_view firstLine;
    };
    const Case cases[] = {
        {"the script changed since", [this] { WriteEpisode(OWN_EPISODE, OwnScript(CHANGED_OPENING)); },
         "Invalid MD5 Hash.", CHANGED_OPENING},
        {"the file is damaged",
         [this] {
             std::ofstream(AutosaveFile(KILLED), std::ios::binary | std::ios::trunc)
                 << R"({"bookKey": "sunvara_6", "VM": [)";
         },
         "EXCEPTION IN JSON FILE 'Autosave_sunvara_6.json'", OPENING},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        killAfterFirstChoice();
        test.spoil();
        const std::string kept = base::ReadFile(AutosaveFile(KILLED)).value_or("");
        logged.clear();
        LaunchInto(KILLED, OWN_EPISODE);
        EXPECT_TRUE(WasLogged(test.logged));
        EXPECT_FALSE(Canvas()->InReplay());
        ASSERT_EQ(StepToRest(), Stop::Line) << "the episode starts from its beginning, in view";
        EXPECT_EQ(Canvas()->currentGroup->text->PlainText(), test.firstLine);
        EXPECT_TRUE(Canvas()->_finishedSceneLoading);
        EXPECT_EQ(base::ReadFile(AutosaveFile(KILLED)).value_or(""), kept) << "the file waits for the next choice";
        ASSERT_EQ(PlayToChoice(), Stop::Choice);
        ASSERT_TRUE(Choose(0));
        Run("wait 0.2");
        const auto rewritten = core::RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(rewritten->VM.size(), 3u) << "the next choice writes the record anew";
        Kill();
    }
}

}  // namespace
}  // namespace journeys::testing
