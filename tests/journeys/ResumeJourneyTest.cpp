// A player whose game is killed in the middle of an episode finds it where it was.
//
// Two phones play every released episode of the default book in turn with the same seeded random choices: one
// straight through, the other killed right after the first and the last choice of each episode and launched again,
// so that each resume replays the episode up to there. After each resume the story must be exactly where the
// straight run was after that choice: the same scene, cast and outfits on the stage, the same next line, the same
// story variables and cast records, the same prices on the next choice and the same gem balance; and each episode
// ends with the same story variables and gems on both phones.
//
// An episode of the journey's own is killed at every kind of pause a story makes, from avatar creation to the item
// shop, and each resume stands at that pause again with the same gems, story variables, cast and outfit.
//
// An autosave that no longer fits its script, or that is damaged, is passed over and the episode starts from its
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

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "base/Enum.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/ScriptAssets.h"
#include "economy/itemshop/InGameShopManager.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "player/autosave/RuntimeProgress.h"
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

// An episode of the journey's own that pauses in every way a story can after the book's opening has led into avatar
// creation. The autosave is written at each choice, and a resume goes on right after the last one, so each pause the
// journey kills at is the first one after a choice, or one before any: the first line, a choice, a priced choice,
// the wardrobe, the villa's map, a picture choice, the item shop, and the line after the choice that follows the
// shop, which reads its pick. Every choice sets a variable of its own, the first moves an affinity, and each priced
// one is taken, so that a resume that lost or doubled any of them shows.
constexpr std::string_view PAUSES_SCRIPT = R"(=== S06_E009
@ scene DAYWEAR terrace_day In
@ actor mireille_happy right
Mireille (happy): You found the villa! Come in, come in. Was the ferry kind to you?
choose
  - It was lovely.
      set $s06009_ferry = "lovely"
      @ affinity mireille 1 show
  - I was sick twice.
      set $s06009_ferry = "sick"
end
choose
  - Call me by my first name.
      set $s06009_name = "first"
  - Call me by my surname.
      set $s06009_name = "surname"
end
@ actor dario_excited left
@ showtop mireille dario
@ optionGroup tower
@ optionPrices E
choose
  - *Take the tower room.
      set $s06009_tower = true
  - Keep the garden room.
      set $s06009_tower = false
end
@ closet SWIMWEAR
@ scene SWIMWEAR pool_day In
@ goout all
choose
  - Swim first.
      set $s06009_first = "swim"
  - Explore first.
      set $s06009_first = "explore"
end
@ optionGroup daytrip
@ optionPrices E
@ openVilla day true
choose
  - Pool: LUCAN, SORAYA
      set $s06009_day = "pool"
  - Terrace: MIREILLE
      set $s06009_day = "terrace"
  - *&Beach: DARIO, INES
      set $s06009_day = "beach"
end
@ scene DAYWEAR bedroom_day In
@ optionGroup outfit
@ optionPrices B
@ graphicButtons
choose
  - Sunset dress
      set $s06009_outfit = "sunset"
  - Linen suit
      set $s06009_outfit = "linen"
  - *Sequin gown
      set $s06009_outfit = "sequin"
end
@ scene DAYWEAR garden_day In
@ itemShop Gifts
Me (thinking): Something for the host, to say thank you.
choose
  - Wrap it at once.
      set $s06009_wrap = true
  - Keep it plain.
      set $s06009_wrap = false
end
Me: The gift is {$giftChoice}.
The sun goes down over the bay.
)";

// The kinds of pause, as the player finds the story standing.
enum class Pause { None, Creation, Line, Choice, PricedChoice, Wardrobe, Map, Pictures, ItemShop };

constexpr auto EnumNames(Pause) {
    return std::to_array<base::EnumEntry<Pause>>({{Pause::None, "none"},
                                                  {Pause::Creation, "creation"},
                                                  {Pause::Line, "line"},
                                                  {Pause::Choice, "choice"},
                                                  {Pause::PricedChoice, "priced choice"},
                                                  {Pause::Wardrobe, "wardrobe"},
                                                  {Pause::Map, "map"},
                                                  {Pause::Pictures, "pictures"},
                                                  {Pause::ItemShop, "item shop"}});
}

// Where the story stands while it waits for the player, and what the player owns and has chosen then. Right after
// a choice it stands at the first line that rests on screen, and the prices of the next choice are added once it
// shows.
struct Seen {
    Pause pause = Pause::None;
    // The line, the options with their prices, or the item the shop shows.
    std::string what;
    std::string scene;
    std::string sceneDress;
    int sceneChanges = 0;
    std::vector<std::string> cast;
    std::string playerDress;
    // The book's wardrobe choices in the profile.
    std::string outfit;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> records;
    int gems = 0;
    std::vector<std::string> nextPrices;

    bool operator==(const Seen&) const = default;
};

// How a test failure shows one.
void PrintTo(const Seen& seen, std::ostream* out) {
    *out << "\n"
         << base::EnumName(seen.pause) << ": " << seen.what << "\nscene: " << seen.scene << " in " << seen.sceneDress
         << ", change " << seen.sceneChanges << "\ncast: " << base::Join(seen.cast, ", ")
         << "\nplayer: " << seen.playerDress << "\noutfit: " << seen.outfit << "\ngems: " << seen.gems;
    if (!seen.nextPrices.empty()) {
        *out << "\nnext prices: " << base::Join(seen.nextPrices, " ");
    }
    for (const auto& [name, value] : seen.variables) {
        *out << "\n  " << name << " = " << value;
    }
    for (const auto& [name, value] : seen.records) {
        *out << "\n  " << name << ": " << value;
    }
    *out << "\n";
}

class ResumeJourney : public Journey {
protected:
    ResumeJourney() : sink([this](base::Log::Level, std::string_view text) { logged.emplace_back(text); }) {}

    // The cast in the stage's slots and the top bar, each in the outfit shown.
    static std::vector<std::string> CastOnStage(const core::NarrativeCanvas& canvas) {
        std::vector<std::string> cast;
        for (const auto& slot : canvas.groupMarovans) {
            cast.push_back(slot && slot->GetMarovan() ? *slot->GetMarovan() + " " + DressName(slot->GetDress()) : "-");
        }
        for (const auto& portrait : canvas.groupSnapshot) {
            if (portrait && portrait->GetMarovan()) {
                cast.push_back("top " + *portrait->GetMarovan() + " " + DressName(portrait->GetDress()));
            }
        }
        return cast;
    }
    // The pause the story stands at now, or none while it is on its way to one.
    Pause PauseNow() {
        if (core::CharacterCreationManager::IsOpen()) {
            return Pause::Creation;
        }
        if (core::ClosetManager::IsOpen()) {
            return Pause::Wardrobe;
        }
        if (core::PopupManager::FrontPopupName() == core::InGameShopManager::TEMPLATE) {
            return Pause::ItemShop;
        }
        if (!StageSettled()) {
            return Pause::None;
        }
        const std::vector<core::NarrativeOption*> options = ShownOptions();
        if (options.empty()) {
            return LineResting() ? Pause::Line : Pause::None;
        }
        if (!OptionsStandStill(*session)) {
            return Pause::None;
        }
        switch (ShownNow()) {
            case Shown::Map: return Pause::Map;
            case Shown::Pictures: return Pause::Pictures;
            case Shown::Buttons: break;
        }
        const bool priced = std::ranges::any_of(options, [](const core::NarrativeOption* o) { return o->Price > 0; });
        return priced ? Pause::PricedChoice : Pause::Choice;
    }
    // Steps until the story pauses, taps nothing, and answers what the player finds there.
    Seen ToNextPause() {
        Pause pause = Pause::None;
        for (int step = 0; step < 1200; ++step) {
            // A replay that starts with the visit stays under the curtain until it has caught up.
            if (const core::NarrativeCanvas* canvas = StoryCanvas(); canvas != nullptr && canvas->InReplay()) {
                EXPECT_NE(core::ScreenLoader::IsOpen(), nullptr) << "the replay shows";
            }
            // A scene change may show an ad first; the player closes it.
            if (!CloseInterstitial(*session) && (pause = PauseNow()) != Pause::None) {
                break;
            }
            Run("wait 0.1");
        }
        // A screen over the story has come in whole.
        if (pause == Pause::Creation || pause == Pause::Wardrobe || pause == Pause::ItemShop) {
            Run("wait 1");
        }
        return Observe(pause);
    }
    // What the player finds at that pause.
    Seen Observe(Pause pause) {
        Seen seen{.pause = pause};
        const core::NarrativeCanvas* canvas = StoryCanvas();
        if (canvas == nullptr) {
            return seen;
        }
        if (pause == Pause::Line) {
            seen.what = canvas->currentGroup->text->PlainText();
        } else if (pause == Pause::ItemShop) {
            const auto* shop =
                dynamic_cast<const core::InGameShopManager*>(core::PopupManager::Instance()->FrontPopup());
            const auto& items = shop->Data().items;
            seen.what = shop->Data().header + ": " + items.at(static_cast<std::size_t>(shop->CurrentIndex())).value;
        } else {
            for (const core::NarrativeOption* option : ShownOptions()) {
                seen.what += base::Format("{0} at {1}{2}; ", OptionId(*option), option->Price, option->PremiumType);
            }
        }
        seen.scene = ScenePicture(*canvas);
        seen.sceneDress = DressName(canvas->sceneDress);
        seen.sceneChanges = canvas->numSceneChanges;
        seen.cast = CastOnStage(*canvas);
        seen.playerDress = canvas->groupPlayer ? DressName(canvas->groupPlayer->GetDress()) : "-";
        const base::Json* closet = core::App::GetGame()->GetBookNode(BOOK).Find("closet");
        seen.outfit = closet != nullptr ? closet->Dump() : "-";
        for (const auto& [name, value] : canvas->varsRAM->Variables()) {
            seen.variables[name] = value.AsString();
        }
        for (const auto& [name, record] : canvas->varsRAM->MarovanRecords()) {
            if (record) {
                seen.records[name] =
                    base::Format("affinity {0} couple {1}", record->affinity, record->couple.value_or("-"));
            }
        }
        seen.gems = core::App::GetGame()->Gems();
        return seen;
    }
    // The player's move at the pause: the avatar made, the line read on, that option taken, the wardrobe left in the
    // outfit worn, the shop's item taken.
    void MoveOn(Pause pause, int option) {
        switch (pause) {
            case Pause::None: ADD_FAILURE() << "the story stands still: " << Run("screen")["texts"].Dump(); return;
            case Pause::Creation:
                ASSERT_TRUE(CompleteCreation(*session, windowSize));
                startedBook[std::string(KILLED)] = true;
                return;
            case Pause::Line: Run("tap ClickScreen"); return;
            case Pause::Wardrobe:
            case Pause::ItemShop:
                for (int step = 0; step < 20 && PauseNow() == pause; ++step) {
                    AnswerPopup();
                    Run("wait 0.5");
                }
                EXPECT_NE(PauseNow(), pause) << "the player could not leave the " << base::EnumName(pause);
                return;
            case Pause::Choice:
            case Pause::PricedChoice:
            case Pause::Map:
            case Pause::Pictures:
                ASSERT_TRUE(Choose(option));
                // The chosen button, pin or picture goes, and the story moves on.
                Run("wait 2");
                return;
        }
    }
    // Launched again after a kill, back into the episode: a book not yet started opens it by itself.
    void ComeBack(std::string_view device, int episode) {
        if (startedBook[std::string(device)]) {
            LaunchInto(device, episode);
            return;
        }
        Launch(device);
        Run("until " + std::string(STORY));
        UntilSetUp();
    }

    // The current line is being typed, with letters enough left that a tap now lands before the last of them: a
    // tap after the last would go on to the next line.
    static bool LineStillTyping() {
        constexpr std::size_t LETTERS_LEFT = 12;
        const core::NarrativeCanvas* canvas = StoryCanvas();
        if (canvas == nullptr || !canvas->currentGroup || !canvas->currentGroup->text || LineResting()) {
            return false;
        }
        const engine::ui::Text& text = *canvas->currentGroup->text;
        const auto shown = static_cast<std::size_t>(std::max(text.VisibleCharacters(), 0));
        return shown + LETTERS_LEFT < base::CodePointLength(text.GetText());
    }
    // Steps until a line rests, a choice shows or the story has asked for home; taps only to hurry a line along.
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
            CloseInterstitial(*session);
            // Taps reach the story once the overlay that brought it in has gone.
            if (StoryCanvas() != nullptr && !StoryCanvas()->InReplay() && core::ScreenLoader::IsOpen() == nullptr) {
                if (!ShownOptions().empty() && OptionsStandStill(*session)) {
                    return Stop::Choice;
                }
                if (LineResting()) {
                    return Stop::Line;
                }
                // A player who has read enough taps the line out whole rather than wait for every letter.
                if (LineStillTyping()) {
                    session->Execute("tap ClickScreen");
                }
            }
            Run("wait 0.1");
        }
        const core::NarrativeCanvas* canvas = StoryCanvas();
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
        const std::string id = OptionId(*chosen);
        const int index = static_cast<int>(std::ranges::find(options, chosen) - options.begin());
        if (!TapOption(*session, windowSize, *chosen)) {
            ADD_FAILURE() << "the option " << chosen->GetObject().Name() << " took no tap";
            return false;
        }
        lastChoice = {id, index};
        return true;
    }
    // The option last tapped: its line and its place in its set, as the autosave records a choice.
    struct Chosen {
        std::string id;
        int option = -1;
    } lastChoice;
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
    int PlayEpisode(int episode, const std::function<void(int, Seen&)>& after) {
        std::optional<Seen> pending;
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
                pending = Observe(Pause::Line);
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
        for (int step = 0; step < 100 && (StoryCanvas() == nullptr || !StoryCanvas()->runtimeProgress.runtimeSave);
             ++step) {
            Run("wait 0.1");
        }
        ASSERT_NE(StoryCanvas(), nullptr);
        ASSERT_TRUE(StoryCanvas()->runtimeProgress.runtimeSave);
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
    std::map<int, std::vector<Seen>> straight;
    std::map<int, int> choices;
    std::map<int, Kept> straightKept;
    for (const int episode : episodes) {
        SCOPED_TRACE("straight, episode " + std::to_string(episode));
        if (episode == episodes.front()) {
            LaunchInto(STRAIGHT, episode);
        } else {
            OpenFromHome(episode);
        }
        std::vector<Seen>& seen = straight[episode];
        choices[episode] = PlayEpisode(episode, [&seen](int, Seen& after) { seen.push_back(after); });
        ASSERT_FALSE(seen.empty()) << "the episode offers choices";
        straightKept[episode] = FinishEpisode(STRAIGHT);
    }
    Quit();

    // The killed run: the game dies as soon as the choice is saved, and comes back.
    for (const int episode : episodes) {
        SCOPED_TRACE("killed, episode " + std::to_string(episode));
        const std::vector<Seen>& reference = straight[episode];
        const int last = choices[episode] - 1;
        const auto killedAfter = [last](int k) { return k == 0 || k == last; };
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
            // The choice is on the disk the moment it is made, as the autosave's last step.
            Run("wait 0.2");
            const auto saved = core::RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
            ASSERT_TRUE(saved && !saved->VM.empty());
            EXPECT_EQ(saved->VM.back().id, lastChoice.id);
            EXPECT_EQ(saved->VM.back().option, lastChoice.option);
            Kill();
            LaunchInto(KILLED, episode);
            ++resumes;
        };
        PlayEpisode(episode, [&reference, &killedAfter](int k, Seen& seen) {
            ASSERT_LT(static_cast<std::size_t>(k), reference.size()) << "the resumed story took another path";
            if (killedAfter(k)) {
                EXPECT_EQ(seen, reference[static_cast<std::size_t>(k)]) << "resumed after choice " << k + 1;
            }
        });
        afterChoiceHook = [this](int) { Run("wait 1.5"); };
        const Kept kept = FinishEpisode(KILLED);
        EXPECT_EQ(resumes, std::min(choices[episode], 2));

        // Both phones end the episode with the same story variables and the same gems.
        EXPECT_EQ(kept.episodes, straightKept[episode].episodes);
        EXPECT_EQ(kept.gems, straightKept[episode].gems);
    }
    Quit();
}

// The pauses of the journey's episode in the order the player meets them, with the option taken at each choice, and
// whether the game is killed there.
struct Move {
    Pause pause;
    bool killed;
    int option = 0;
    // The line that rests there.
    std::string_view line;
};
constexpr Move MOVES[] = {
    {Pause::Line, true, 0, "You found the villa! Come in, come in. Was the ferry kind to you?"},
    {Pause::Choice, false, 0},  // the ferry was lovely: Mireille likes the player more
    {Pause::Choice, true, 1},
    {Pause::PricedChoice, true, 0},  // the tower room, paid for
    {Pause::Wardrobe, true},
    {Pause::Choice, false, 0},
    {Pause::Map, true, 2},       // the beach, paid for
    {Pause::Pictures, true, 2},  // the sequin gown, paid for
    {Pause::ItemShop, true},     // the priced gift it opens on, bought
    {Pause::Line, false},
    {Pause::Choice, false, 0},
    {Pause::Line, true, 0, "The gift is shades."},  // the resume gives the shop's pick back without the shop
    {Pause::Line, false},
};
constexpr int PLAYER_GEMS = 200;

TEST_F(ResumeJourney, AKillAtEveryKindOfPauseResumesThereWithTheSameBalanceVariablesAndOutfit) {
    WriteEpisode(BOOK, "06", OWN_EPISODE, PAUSES_SCRIPT);
    Launch(KILLED);
    Run("until " + std::string(STORY));
    UntilSetUp();
    core::App::GetGame()->SetGems(PLAYER_GEMS);
    core::App::GetGame()->Save(true, true);

    // A new player's first launch leads into the book's opening, which opens avatar creation.
    {
        SCOPED_TRACE("creation");
        const Seen seen = ToNextPause();
        ASSERT_EQ(seen.pause, Pause::Creation) << ::testing::PrintToString(seen);
        Kill();
        ComeBack(KILLED, 1);
        EXPECT_EQ(ToNextPause(), seen) << "after the kill in creation";
        MoveOn(Pause::Creation, 0);
        Run("wait 2");
        Quit();
    }

    LaunchInto(KILLED, OWN_EPISODE);
    int resumes = 0;
    for (std::size_t i = 0; i < std::size(MOVES); ++i) {
        const Move& move = MOVES[i];
        SCOPED_TRACE(base::Format("pause {0}, a {1}", i + 1, base::EnumName(move.pause)));
        const Seen seen = ToNextPause();
        ASSERT_EQ(seen.pause, move.pause) << ::testing::PrintToString(seen);
        if (!move.line.empty()) {
            EXPECT_EQ(seen.what, move.line);
        }
        if (move.killed) {
            // Whatever the pause wrote is on the disk by now.
            Run("wait 0.5");
            Kill();
            ComeBack(KILLED, OWN_EPISODE);
            EXPECT_EQ(ToNextPause(), seen) << "after the kill at this pause";

            ++resumes;
        }
        MoveOn(move.pause, move.option);
    }
    EXPECT_EQ(resumes, 8);
    // The shop's pick, bought once and given back by the replay after the last kill.
    EXPECT_TRUE(core::App::GetGame()->ClosetItem_Owned(core::ClosetSection::unknown, "shades"));
    for (int step = 0; step < 300 && !HomeAskedFor(); ++step) {
        if (!AnswerPopup()) {
            CloseInterstitial(*session);
        }
        Run("wait 0.1");
    }
    EXPECT_TRUE(HomeAskedFor()) << "the episode ended";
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
    WriteEpisode(BOOK, "06", OWN_EPISODE, OwnScript(OPENING));
    // Each case starts from the script as it was, with no autosave.
    const auto killAfterFirstChoice = [this] {
        WriteEpisode(BOOK, "06", OWN_EPISODE, OwnScript(OPENING));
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
        {"the script changed since", [this] { WriteEpisode(BOOK, "06", OWN_EPISODE, OwnScript(CHANGED_OPENING)); },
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
        EXPECT_FALSE(StoryCanvas()->InReplay());
        ASSERT_EQ(StepToRest(), Stop::Line) << "the episode starts from its beginning, in view";
        EXPECT_EQ(StoryCanvas()->currentGroup->text->PlainText(), test.firstLine);
        EXPECT_TRUE(StoryCanvas()->_finishedSceneLoading);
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
