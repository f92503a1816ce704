// Episode 3 of the default book, played from a profile that has finished the first two: the journey taps through
// every line, and makes each choice with real pointer events on whatever the stage offers for it. On the villa's
// map by day it drags the map until the pin it wants is on the screen and taps it (a priced pin, paid with gems); it
// selects a picture and confirms it; it names the raft by typing; it taps the new couple's popup away; on the beach
// house's own map at night it taps a pin. At the end the story variables and the profile on the disk hold what the
// episode left. Pictures of its scenes and key moments go to build/pictures/episode3.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Object.h"
#include "home/library/LibraryData.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVars.h"
#include "story/villa/DragVillaPlane.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
constexpr int SEASON = 6;
constexpr int GEMS = 100;
constexpr std::string_view RAFT = "Lantern Queen";
// The button that closes the map's first-visit hint.
constexpr std::string_view HINT_BUTTON = "Got it";

// Each choice of the way through, by its option's place in the set, and the picture taken once it stands still.
struct Choice {
    int option;
    std::string_view picture;
    Shown shown;
};
// The day's priced beach pin, the linen suit, the lounge, a swim with Soraya, the night market.
const std::vector<Choice> CHOICES = {{3, "villa-day", Shown::Map},
                                     {1, "outfit-pictures", Shown::Pictures},
                                     {1, "beach-house-night", Shown::Map},
                                     {2, "swim", Shown::Buttons},
                                     {1, "date-pictures", Shown::Pictures}};
// Pictures of the scenes the way through passes, each taken once its line rests.
constexpr std::pair<std::string_view, std::string_view> SCENES[] = {
    {"Who turned the lights off", "after-the-power-cut"},
    {"beach house kitchen is bright", "kitchen-day"},
    {"Forty lanterns are lit", "party"},
    {"The beach house has a guest book", "lounge-night"},
    {"still dripping", "rooftop-night"},
    {"Skip the fish", "text-from-o"},
    {"A boat needs a name", "raft"},
};

class MapEpisodeJourney : public Journey {
protected:
    MapEpisodeJourney() { std::filesystem::create_directories(PICTURES); }

    // A profile that has played episodes 1 and 2: the launch of a new player leads into episode 1, where the
    // journey writes what the first two episodes leave into the story variables and moves the profile on.
    void FinishTheFirstTwoEpisodes() {
        Launch();
        Run("until " + std::string(STORY));
        core::NarrativeVars& store = *core::App::GetNarrativeVars();
        const std::pair<std::string_view, base::Json> first[] = {{"male", false},
                                                                 {"arrival", "letter"},
                                                                 {"pool", "soraya"},
                                                                 {"tower", true},
                                                                 {"phone", "basket"},
                                                                 {"partner", "soraya"},
                                                                 {"dario_couple_trait", "ines"},
                                                                 {"ines_couple_trait", "dario"},
                                                                 {"soraya_couple_trait", "player"},
                                                                 {"soraya_affinity_trait", 2},
                                                                 {"mireille_affinity_trait", 1}};
        for (const auto& [name, value] : first) {
            store.SetEpisodeVar(SEASON, 1, "$s06001_" + std::string(name), value);
        }
        const std::pair<std::string_view, base::Json> second[] = {
            {"door", "peek"}, {"favourite", "soraya"}, {"dessert", "melon"}, {"chair", "card"}};
        for (const auto& [name, value] : second) {
            store.SetEpisodeVar(SEASON, 2, "$s06002_" + std::string(name), value);
        }
        store.Save();
        Profile().PlayerNameSet(BOOK, "Alex");
        Profile().PlayingEpisodeSet(BOOK, 3);
        Profile().TicketEpisodesSet(BOOK, 3);
        Profile().SetGems(GEMS);
        Profile().Save(true, true);
        Run("wait 2");
        Quit();
        // Episode 1 was left half-way; its autosave is not this journey's business.
        std::filesystem::remove(DataFolder("phone") / core::Game::SAVE_FOLDER /
                                ("Autosave_" + std::string(BOOK) + ".json"));
    }

    void OpenEpisodeThree() {
        Launch();
        Run("until " + std::string(core::Constants::SCENE_LIBRARY));
        core::ScreenLoader::FadeOut();
        Run("wait 2");
        OpenEpisode(*session, BOOK, 3);
    }

    void TapAt(engine::Vec2 pixel) {
        Run("tap " + std::to_string(std::lround(pixel.x)) + " " + std::to_string(std::lround(pixel.y)));
    }

    // Taps option i where the stage shows it. A pin off the screen is first brought in by dragging the map.
    void TapOption(int index) {
        core::NarrativeOption* option = StoryCanvas()->GetOption(index);
        ASSERT_NE(option, nullptr) << index;
        if (const core::OpenVillaManager* map = core::OpenVillaManager::Find()) {
            // A place the map lacks would show as a plain button at the bottom, as tappable as a pin.
            const core::OpenVillaManager::OpenVillaPositions* place = PlaceOf(*map, *option);
            ASSERT_NE(place, nullptr) << map->GetObject().Name() << ": option " << index << " found no place";
            EXPECT_TRUE(option->GetObject().ActiveInHierarchy()) << place->name << " shows";
            EXPECT_EQ(base::ToLower(place->name), map->optionsNames.at(static_cast<std::size_t>(index)));
            pinsOnTheirPlaces.push_back(place->name);
        }
        engine::Vec2 pixel = PixelOf(option->GetObject(), windowSize);
        const auto width = static_cast<float>(windowSize.width);
        // On the map the pin is dragged towards the middle of the screen (at least once, as a player looks
        // around), and until it is well inside it.
        const bool onMap = StoryCanvas()->openVilla;
        for (int drag = 0; drag < 6 && ((onMap && drag == 0) || pixel.x < width * 0.1f || pixel.x > width * 0.9f);
             ++drag) {
            float step = std::clamp(width / 2 - pixel.x, -width * 0.4f, width * 0.4f);
            if (std::abs(step) < width * 0.05f) {
                step = width * 0.2f;  // already in the middle: the drag still shows the map moving
            }
            const float y = static_cast<float>(windowSize.height) * 0.5f;
            Run("drag " + std::to_string(std::lround(width / 2)) + " " + std::to_string(std::lround(y)) + " " +
                std::to_string(std::lround(width / 2 + step)) + " " + std::to_string(std::lround(y)));
            Run("wait 0.5");
            dragged = true;
            pixel = PixelOf(option->GetObject(), windowSize);
        }
        TapAt(pixel);
    }

    // The map's opening pan is over (at once when no map is up).
    void UntilTheMapRests() {
        for (int turn = 0; turn < 100; ++turn) {
            const core::OpenVillaManager* map = core::OpenVillaManager::Find();
            if (map == nullptr || !map->dragVilla || !map->dragVilla->firstTouchAnim) {
                return;
            }
            Run("wait 0.1");
        }
    }

    // The place of the map whose pin the option became; none when it fell to the row at the bottom.
    static const core::OpenVillaManager::OpenVillaPositions* PlaceOf(const core::OpenVillaManager& map,
                                                                     const core::NarrativeOption& option) {
        for (const engine::Ref<core::OpenVillaManager::OpenVillaPositions>& position : map.openVillaPositions) {
            if (position && position->button && option.GetObject().IsChildOf(*position->button)) {
                return position.Get();
            }
        }
        return nullptr;
    }

    // A picture is selected by its tap; the confirm or checkout button completes the choice.
    bool TapConfirm() {
        core::GraphicButtonsManager* screen = StoryCanvas()->graphicButtonsManager.Get();
        if (screen == nullptr || screen->IsClosed()) {
            return false;
        }
        for (const auto& confirm : {screen->_selectButton, screen->_checkoutButton}) {
            if (confirm && confirm->IsEnabled()) {
                TapAt(PixelOf(confirm->GetObject(), windowSize));
                return true;
            }
        }
        return false;
    }

    // Answers the popups as a player does: types the raft's name and taps done; taps a new couple's popup away
    // once its entrance has played. True when a popup was answered.
    bool AnswerPopup(const base::Json& screen) {
        const std::optional<std::string> popup = core::PopupManager::FrontPopupName();
        if (popup == "PopupObjectName" && !named) {
            Run("wait 1");
            Run("tap Field");
            Run("type " + std::string(RAFT));
            Picture("name-popup");
            Run("tap Done");
            named = true;
            return true;
        }
        if (popup == "PopupCouple") {
            if (!couplePictured) {
                Run("wait 2");
                Picture("couple-popup");
                couplePictured = true;
            }
            Run("wait 1");
            for (const base::Json& button : screen["buttons"].Items()) {
                if (base::Contains(button.GetString("name"), "Background") ||
                    base::Contains(button.GetString("name"), "Close")) {
                    Run("tap " + std::to_string(button["x"].AsInt64()) + " " + std::to_string(button["y"].AsInt64()));
                    return true;
                }
            }
            Run("tap 24 " + std::to_string(windowSize.height - 24));
            return true;
        }
        return false;
    }

    void PlayToTheEnd() {
        std::size_t next = 0;
        bool tapped = false;
        std::vector<bool> scenes(std::size(SCENES), false);
        std::string before;
        for (int turn = 0; turn < 8000 && !HomeAskedFor(); ++turn) {
            base::Json screen = Run("screen");
            for (const base::Json& error : screen["errors"].Items()) {
                if (!base::Contains(error.AsString(), core::Constants::SCENE_LIBRARY)) {
                    errorsSeen += error.AsString() + "\n";
                }
            }
            screen.Set("errors", base::Json::Array());
            const std::string now = screen.Dump();
            const bool still = now == before;
            before = now;
            if (AnswerPopup(screen)) {
                continue;
            }
            const bool marker = LineResting();
            for (std::size_t i = 0; i < std::size(SCENES); ++i) {
                if (!scenes[i] && still && marker && base::Contains(screen["texts"].Dump(), SCENES[i].first)) {
                    scenes[i] = true;
                    Picture(SCENES[i].second);
                }
            }
            const bool choosing = StoryCanvas() != nullptr && StoryCanvas()->waitingForOptionSelection;
            if (tapped && !choosing) {
                tapped = false;
                ++next;
            }
            if (still && choosing && next < CHOICES.size()) {
                if (!tapped) {
                    Run("wait 1.5");  // the map pans, the pictures come in
                    UntilTheMapRests();
                    Picture(CHOICES[next].picture);
                    EXPECT_EQ(ShownNow(), CHOICES[next].shown) << CHOICES[next].picture;
                    // The first visit to the map explains it first; the map moves once the hint is closed.
                    if (TapButtonSaying(Run("screen"), HINT_BUTTON)) {
                        hintClosed = true;
                        Run("wait 2.5");
                        Picture(std::string(CHOICES[next].picture) + "-pins");
                    }
                    gemsBefore.push_back(Profile().Gems());
                    TapOption(CHOICES[next].option);
                    Run("wait 0.5");
                    if (TapConfirm()) {
                        Picture(std::string(CHOICES[next].picture) + "-selected");
                    }
                    tapped = true;
                }
            } else if (still && !choosing) {
                // A line waits for its tap; the end of the episode may show an ad first, which the player closes.
                for (const base::Json& button : screen["buttons"].Items()) {
                    const std::string name = button.GetString(marker ? "name" : "text");
                    if (name == (marker ? "ClickScreen" : "Close")) {
                        Run("tap " + name);
                        break;
                    }
                }
            }
            Run("wait 0.1");
        }
        EXPECT_TRUE(HomeAskedFor()) << "the story ended";
        EXPECT_EQ(next, CHOICES.size()) << "every planned choice was offered";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            EXPECT_TRUE(scenes[i]) << SCENES[i].second << " never showed";
        }
    }

    bool TapButtonSaying(const base::Json& screen, std::string_view text) {
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("text") == text) {
                Run("tap " + std::to_string(button["x"].AsInt64()) + " " + std::to_string(button["y"].AsInt64()));
                return true;
            }
        }
        return false;
    }

    void Picture(std::string_view name) { Run("shot " + (std::filesystem::path(PICTURES) / name).string() + ".png"); }

    static constexpr const char* PICTURES = EPISODE3_PICTURES;
    std::string errorsSeen;
    std::vector<int> gemsBefore;
    std::vector<std::string> pinsOnTheirPlaces;
    bool named = false;
    bool couplePictured = false;
    bool dragged = false;
    bool hintClosed = false;
};

TEST_F(MapEpisodeJourney, EpisodeThreeIsPlayedOnTheMapsThePicturesAndThePopupsToItsEnd) {
    FinishTheFirstTwoEpisodes();
    OpenEpisodeThree();
    ASSERT_NE(StoryCanvas(), nullptr);
    PlayToTheEnd();
    EXPECT_EQ(errorsSeen, "");
    ASSERT_EQ(gemsBefore.size(), CHOICES.size());
    EXPECT_EQ(gemsBefore[0] - gemsBefore[1], 10) << "the beach pin costs the cheap tier, paid once";
    EXPECT_EQ(gemsBefore[1], Profile().Gems()) << "nothing else was paid for";
    EXPECT_TRUE(hintClosed) << "the first visit to the map showed its hint";
    EXPECT_TRUE(dragged) << "the map was dragged";
    EXPECT_EQ(pinsOnTheirPlaces, (std::vector<std::string>{"Beach", "Lounge"})) << "each map's pin on its place";
    EXPECT_TRUE(named) << "the raft was named";
    EXPECT_TRUE(couplePictured) << "the new couple's popup showed";
    Run("until " + std::string(core::Constants::SCENE_LIBRARY));
    // Each choice made on buttons or pictures reached the backend; those made on a map are not reported.
    const auto offTheMap =
        std::ranges::count_if(CHOICES, [](const Choice& choice) { return choice.shown != Shown::Map; });
    const auto reported = std::ranges::count_if(AnalyticsEvents(), [](const base::Json& event) {
        return event.GetString("name") == "selectChoice" && At(event, {"params", "episode_number"}).Dump() == "3";
    });
    EXPECT_EQ(reported, offTheMap);
    Quit();

    const base::Json profile = DiskProfile("phone");
    const base::Json& book = At(profile, {"library", BOOK});
    EXPECT_EQ(book.GetString("episode"), "4");
    EXPECT_EQ(At(profile, {"status"}).GetString("gems"), std::to_string(GEMS - 10));
    const base::Json storyVars = DiskStoryVars("phone");
    const base::Json& vars = At(storyVars, {"seasons", "06", "episodes", "003", "var"});
    const std::pair<std::string_view, std::string_view> saved[] = {
        {"$s06003_day", R"("beach")"},          {"$s06003_outfit", R"("linen")"},
        {"$s06003_raft", R"("Lantern Queen")"}, {"$s06003_casa", R"("lounge")"},
        {"$s06003_clue", R"("guestbook")"},     {"$s06003_swim", R"("soraya")"},
        {"$s06003_date", R"("market")"},        {"$s06003_soraya_couple_trait", R"("player")"},
        {"$s06003_soraya_affinity_trait", "2"},
    };
    for (const auto& [name, value] : saved) {
        EXPECT_EQ(At(vars, {name}).Dump(), value) << name;
    }
}

}  // namespace
}  // namespace journeys::testing
