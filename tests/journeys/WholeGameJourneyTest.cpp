// The whole game, as a new player meets it: from an empty data folder the launch leads into the default book, whose
// opening makes the avatar; then every episode the catalogue says is out is played in turn from home, its ticket
// paid at the gate; a pack of gems is bought in the store; after a restart the game comes back home with all of it
// kept; and last the season starts over. Along the road, the analytics and attribution events the backend stored are
// the ones the game sent, in the order it sent them. Pictures of the screens it passes go to build/journeys.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "dialogue/runner/ScriptAssets.h"
#include "economy/store/ShopItemUI.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/desktop/SimulationSheet.h"
#include "tests/journeys/HomeTaps.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view HOME = core::Constants::SCENE_LIBRARY;
// The pack bought in the store, what it grants, and the store sheet's outcome that pays for it.
constexpr std::string_view PACK = "gems_100";
constexpr int PACK_GEMS = 100;
constexpr std::string_view PAY = "Outcome0";

// An event the backend should have stored: its kind, its name and, when given, one of its parameters.
struct Expected {
    std::string_view kind;
    std::string_view name;
    std::string_view parameter = {};
    std::string_view value = {};
};

bool Matches(const base::Json& event, const Expected& expected) {
    if (event.GetString("name") != expected.name) {
        return false;
    }
    if (expected.parameter.empty()) {
        return true;
    }
    const base::Json& value = At(event, {"params", expected.parameter});
    return (value.IsString() ? value.AsString() : value.Dump()) == expected.value;
}

std::string Describe(const Expected& expected) {
    return base::Format("{0} {1} {2}={3}", expected.kind, expected.name, expected.parameter, expected.value);
}

std::string Names(const std::vector<base::Json>& events) {
    std::string names;
    for (const base::Json& event : events) {
        names += event.GetString("name") + " ";
    }
    return names;
}

class WholeGameJourney : public Journey {
protected:
    WholeGameJourney() { windowSize = {540, 960}; }

    template <class Condition>
    bool Until(Condition condition, int steps = 200) {
        for (int step = 0; step < steps && !condition(); ++step) {
            Run("wait 0.1");
        }
        return condition();
    }

    // From wherever the episode's end left the player at home, on to the book's preview: it opens by itself, or
    // else the resume card of the home page leads to it.
    void UntilPreview() {
        Run("until " + std::string(HOME));
        if (!Until([] { return PreviewShows(BOOK); }, 40)) {
            const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
            ASSERT_TRUE(runner != nullptr && runner->resumeButton &&
                        runner->resumeButton->GetObject().ActiveInHierarchy())
                << "the resume card shows: " << Run("screen").Dump();
            ASSERT_TRUE(TapObject(*session, windowSize, runner->resumeButton->GetObject()));
        }
        ASSERT_TRUE(Until([] { return PreviewShows(BOOK); })) << "the preview opens";
        Run("wait 1.5");
    }

    // A ticket in hand: the clock refills one when none is left.
    void KeepATicket() {
        if (Profile().Tickets() == 0) {
            Run(base::Format("clock {0}", core::Config::TicketsMinutesToRecover() * 60 + 5));
            Run("wait 2");
        }
        ASSERT_GT(Profile().Tickets(), 0) << "the clock refilled a ticket";
    }

    // The store's tile of the product on the front popup; null until it shows.
    static core::ShopItemUI* StoreTile(std::string_view product) {
        const core::PopupManager* popups = core::PopupManager::Instance();
        if (popups == nullptr || popups->FrontPopup() == nullptr) {
            return nullptr;
        }
        for (core::ShopItemUI* tile : popups->FrontPopup()->GetObject().GetComponentsInChildren<core::ShopItemUI>()) {
            if (tile->_uid == product && tile->_button && tile->GetObject().ActiveInHierarchy()) {
                return tile;
            }
        }
        return nullptr;
    }

    // Opens the store from the gems counter at home, buys the pack on the store's sheet and closes the store.
    void BuyAPack() {
        ASSERT_TRUE(Run("tap Gems").GetBool("ok"));
        ASSERT_TRUE(Until([this] { return Popup() == "PopupStore"; }, 60)) << "the store opens";
        ASSERT_TRUE(Until([] { return StoreTile(PACK) != nullptr; }, 60)) << "a tile sells " << PACK;
        Run("wait 1");
        Shot("store");
        ASSERT_TRUE(TapObject(*session, windowSize, StoreTile(PACK)->_button->GetObject()));
        ASSERT_TRUE(Until([] { return sdk::desktop::IsSimulationSheetShowing(); }, 60)) << "the purchase sheet";
        Shot("purchase-sheet");
        ASSERT_TRUE(Run("tap " + std::string(PAY)).GetBool("ok"));
        ASSERT_TRUE(Until([this] { return Popup() == "PopupPurchaseConfirm"; }, 60)) << "the purchase is confirmed";
        Run("wait 0.6");
        Shot("purchase-confirmed");
        ASSERT_TRUE(Run("tap Ok").GetBool("ok"));
        ASSERT_TRUE(Until([this] { return Popup() == "PopupStore"; }, 60)) << "the store is back";
        Run("wait 1");
        ASSERT_TRUE(Run("tap Close").GetBool("ok"));
        ASSERT_TRUE(Until([] { return !core::PopupManager::ShowingPopup(); }, 30)) << Popup().value_or("");
    }

    // Each expected event, in the table's order within its kind, among those the backend stored.
    void ExpectStored(const std::vector<Expected>& table) {
        for (const std::string_view kind : {"analytics", "attribution"}) {
            const std::vector<base::Json> stored = kind == "analytics" ? AnalyticsEvents() : AttributionEvents();
            std::size_t next = 0;
            for (const Expected& expected : table) {
                if (expected.kind != kind) {
                    continue;
                }
                const auto found =
                    std::find_if(stored.begin() + static_cast<std::ptrdiff_t>(next), stored.end(),
                                 [&expected](const base::Json& event) { return Matches(event, expected); });
                ASSERT_NE(found, stored.end())
                    << Describe(expected) << " after event " << next << " of " << Names(stored);
                next = static_cast<std::size_t>(found - stored.begin()) + 1;
            }
        }
    }
};

TEST_F(WholeGameJourney, FromAnEmptyFolderThroughCreationEveryReleasedEpisodeTheStoreAndARestart) {
    Launch();
    ASSERT_TRUE(UntilEpisode(*session)) << "a new player's launch opens the default book";
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookKey, BOOK);
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, 1);
    ASSERT_TRUE(CompleteCreation(*session, windowSize)) << "the book opens with the avatar's creation";
    const std::string heroine = Profile().PlayerNameGet(BOOK);
    EXPECT_FALSE(heroine.empty()) << "the creation names the heroine";
    ASSERT_TRUE(PlayEpisodeThrough(*session, windowSize)) << Run("screen")["texts"].Dump();

    // Every episode the catalogue has released is played in turn. One released without its script stops the road
    // there, and the journey fails by its name once the rest has been played.
    const core::LibraryData::BookPtr book = core::App::Library()->GetBook(std::string(BOOK));
    ASSERT_TRUE(book);
    const int released = book->GetEpisodesReleased();
    ASSERT_GE(released, 2);
    int played = 1;
    std::string missing;
    for (int episode = 2; episode <= released && missing.empty(); ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const std::string script = base::Format("{0}{1}/Narrative/Narrative_S06_E{2:000}",
                                                core::LibraryData::RESOURCES_ROOT_PATH_DATA, BOOK, episode);
        if (dialogue::LoadVrellProgram(script) == nullptr) {
            missing = script;
            break;
        }
        UntilPreview();
        KeepATicket();
        if (episode == 2) {
            Shot("preview");
        }
        const int tickets = Profile().Tickets();
        ASSERT_TRUE(TapPlay(*session, windowSize));
        ASSERT_TRUE(UntilEpisode(*session)) << Run("screen").Dump();
        EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, episode);
        EXPECT_EQ(Profile().Tickets(), tickets - 1) << "the gate took a ticket";
        ASSERT_TRUE(PlayEpisodeThrough(*session, windowSize)) << Run("screen")["texts"].Dump();
        played = episode;
    }
    UntilPreview();
    Shot("preview-after-the-released-episodes");
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), played + 1);
    // Each episode's story variables reached the cloud as the device stored them, with "*" for "$" in their names.
    const base::Json storyVars = DiskStoryVars("phone");
    const base::Json cloudVars = CloudNode("phone", "vars/06");
    for (int episode = 1; episode <= played; ++episode) {
        const std::string key = base::Format("{0:000}", episode);
        const base::Json& stored = At(storyVars, {"seasons", "06", "episodes", key, "var"});
        const base::Json& uploaded = At(cloudVars, {key});
        ASSERT_TRUE(stored.IsObject() && uploaded.IsObject()) << key << ": " << cloudVars.Dump();
        EXPECT_EQ(uploaded.Members().size(), stored.Members().size()) << key;
        EXPECT_TRUE(episode > 1 || !stored.Members().empty()) << "the first episode keeps the player's choices";
        for (const auto& [name, value] : stored.Members()) {
            EXPECT_EQ(At(uploaded, {base::ReplaceAll(name, "$", "*")}).Dump(), value.Dump()) << key << " " << name;
        }
    }

    Run("tap HomeTab");
    Run("wait 1.5");
    const int gems = Profile().Gems();
    BuyAPack();
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS);
    Shot("home-after-the-purchase");
    // A second after the last save the cloud holds the progress the device saved: its time stamp and its summary,
    // which leads with the gems just bought.
    Run("wait 2");
    const base::Json saved = At(DiskProfile("phone"), {"progress"});
    const base::Json uploaded = CloudNode("phone", "progress");
    EXPECT_FALSE(saved.GetString("timestamp").empty());
    EXPECT_EQ(uploaded.GetString("timestamp"), saved.GetString("timestamp"));
    EXPECT_EQ(uploaded.GetString("summary"), saved.GetString("summary"));
    EXPECT_TRUE(saved.GetString("summary").starts_with(std::to_string(gems + PACK_GEMS) + ";")) << saved.Dump();

    // A restart comes back home, with the heroine, the episodes played and the gems kept.
    Quit();
    Launch();
    Arrive(HOME);
    Run("wait 2");
    Shot("home-after-the-restart");
    EXPECT_EQ(Profile().PlayerNameGet(BOOK), heroine);
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), played + 1);
    EXPECT_EQ(Profile().Gems(), gems + PACK_GEMS);

    // Last, the season from its start again, which costs nothing: the book opens on its first episode.
    UntilPreview();
    ASSERT_TRUE(BookPreview()->resetButton);
    ASSERT_TRUE(TapObject(*session, windowSize, BookPreview()->resetButton->GetObject()));
    ASSERT_TRUE(Until([this] { return Popup() == "PopupNarrativeReset"; }, 30)) << "the restart popup";
    ASSERT_TRUE(Run("tap Season").GetBool("ok"));
    ASSERT_TRUE(Until([this] { return Popup() == "PopupQuestion"; }, 30)) << "the season restart asks first";
    ASSERT_TRUE(Run("tap Yes").GetBool("ok"));
    ASSERT_TRUE(UntilEpisode(*session)) << Run("screen").Dump();
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, 1);
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 1);

    // The first launch: the terms, the downloads, the session, the creation and the first episode, with its
    // first-time landmarks, a choice paid in gems, its quest and its end-of-episode ad.
    std::vector<Expected> road = {
        {"analytics", "terms_accept"},
        {"analytics", "ftue_landmark", "step_number", "4"},
        {"analytics", "download_started"},
        {"analytics", "ftue_landmark", "step_number", "5"},
        {"analytics", "ftue_landmark", "step_number", "6"},
        {"analytics", "download_finished"},
        {"analytics", "session_start"},
        {"attribution", "app_opened"},
        {"analytics", "ftue_landmark", "step_number", "7"},
        {"analytics", "episode_start"},
        {"analytics", "ftue_landmark", "step_number", "8"},
        {"analytics", "ftue_landmark", "step_number", "9"},
        {"analytics", "ftue_landmark", "step_number", "10"},
        {"analytics", "ftue_landmark", "step_number", "11"},
        {"analytics", "ftue_landmark", "step_number", "12"},
        {"analytics", "player_setup"},
        {"analytics", "ftue_landmark", "step_number", "14"},
        {"analytics", "ftue_landmark", "step_number", "15"},
        {"analytics", "selectChoice", "title", "S06_E001"},
        {"attribution", "choice_selected"},
        {"analytics", "ftue_landmark", "step_number", "16"},
        {"analytics", "ftue_landmark", "step_number", "17"},
        {"analytics", "ftue_landmark", "step_number", "18"},
        {"analytics", "ftue_landmark", "step_number", "19"},
        {"analytics", "ftue_landmark", "step_number", "20"},
        {"attribution", "quest_completed", "af_content_id", "turnhead"},
        {"analytics", "spend_virtual_currency", "virtual_currency_name", "GEM"},
        {"attribution", "spend_gems_choice", "af_content_type", "choice"},
        {"analytics", "episode_completed"},
        {"analytics", "ftue_landmark", "step_number", "21"},
        {"analytics", "ad_view", "ad_name", "endNarrative"},
        {"attribution", "ad_revenue", "ad_unit", "endNarrative"},
        {"analytics", "ad_impression", "ad_unit_name", "endNarrative"},
        {"analytics", "ftue_landmark", "step_number", "22"},
    };
    // Each next episode: the ticket paid at the gate, the episode begun, a choice and its end.
    for (int episode = 2; episode <= played; ++episode) {
        road.push_back({"analytics", "spend_virtual_currency", "item_name", "UNLOCKEPISODE"});
        if (episode == 2) {
            road.push_back({"analytics", "ftue_landmark", "step_number", "23"});
        }
        road.push_back({"attribution", "spend_tickets", "af_content_type", "unlock_episode"});
        road.push_back({"analytics", "episode_start"});
        if (episode == 2) {
            road.push_back({"analytics", "ftue_landmark", "step_number", "24"});
        }
        road.push_back({"analytics", "selectChoice"});
        road.push_back({"attribution", "choice_selected"});
        road.push_back({"analytics", "episode_completed"});
    }
    // The store's purchase, granted before it is reported; then the launch after the restart.
    road.insert(road.end(), {
                                {"analytics", "open_store", "from", "home"},
                                {"analytics", "store_tap_product", "product", PACK},
                                {"analytics", "earn_virtual_currency", "source_id", "IAP_gems_100"},
                                {"analytics", "transactionIAP", "id", PACK},
                                {"analytics", "purchase_completed", "product", PACK},
                                {"analytics", "session_start"},
                                {"attribution", "app_opened"},
                                {"analytics", "restart_season"},
                                {"analytics", "episode_start"},
                            });
    ExpectStored(road);
    // Every event carries the common parameters, and they tell where the player was: the second episode's start
    // names the book, the episode and its place in its volume, and the signed-in player.
    constexpr std::string_view COMMON[] = {"fb_pid",          "balance_tickets", "balance_gems", "season",
                                           "episode_number",  "episode_name",    "dvid",         "adid",
                                           "playtime_seconds"};
    std::string lacking;
    for (const base::Json& event : AnalyticsEvents()) {
        for (const std::string_view parameter : COMMON) {
            if (At(event, {"params", parameter}).IsNull()) {
                lacking += event.GetString("name") + " lacks " + std::string(parameter) + "\n";
            }
        }
    }
    EXPECT_EQ(lacking, "");
    const std::vector<base::Json> stored = AnalyticsEvents();
    const auto secondStart = std::ranges::find_if(stored, [](const base::Json& event) {
        return event.GetString("name") == "episode_start" && At(event, {"params", "episode_number"}).Dump() == "2";
    });
    ASSERT_NE(secondStart, stored.end()) << Names(stored);
    const auto second = book->GetEpisodeInfo(2);
    ASSERT_TRUE(second && second->volume);
    EXPECT_EQ(At(*secondStart, {"params", "season"}).Dump(), R"("sunvara_6")");
    EXPECT_EQ(At(*secondStart, {"params", "episode_name"}).AsString(),
              base::Format("S06_V{0:00}_E{1:00}", second->volume->ID, second->volumeEpisodeID + 1));
    EXPECT_EQ(At(*secondStart, {"params", "fb_pid"}).AsString(), Uid("phone"));
    // Nor did the road report a fault: every story variable read had been set, every book and script loaded, and
    // every save and time stamp held.
    std::string faults;
    for (const base::Json& event : AnalyticsEvents()) {
        const std::string name = event.GetString("name");
        if (name == "narrativeWarning" || name == "developer_log" || name == "reported_errors" ||
            name == "exception_saving") {
            faults += name + " " + At(event, {"params"}).Dump() + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_EQ(missing, "") << "the catalogue says " << released << " episodes are out, and the book has no script "
                           << missing;
}

}  // namespace
}  // namespace journeys::testing
