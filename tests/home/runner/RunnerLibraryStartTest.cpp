/*
 * Drives the game's home page through its visits and checks what a player would see: the resume
 * card, popups, banners, character cards and the back key. Each test prepares the profile,
 * catalogue, clock or network first, builds a TestHome, lets frames pass, and then reads widgets,
 * the front popup, the log or static fields of RunnerLibrary. Those static fields outlive a single
 * home, so tests set them before a visit and the fixture calls CleanInstance at both ends. Version
 * and time requests go to a loopback HTTP server, so tests that need a reply pump http and frames
 * in a bounded loop until its effect shows.
 */
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <httplib.h>

#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "core/time/ServerTime.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/daily/PopupDailyPrize.h"
#include "economy/rewards/RewardClaim.h"
#include "economy/seasonal/PopupSeasonalGift.h"
#include "economy/seasonal/SeasonalGift.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/autosave/RuntimeProgress.h"
#include "sdk/RemoteValues.h"
#include "sdk/Services.h"
#include "services/analytics/FTUE_Steps.h"
#include "services/content/DownloadManager.h"
#include "story/popups/PopupPromoteNextSeason.h"
#include "story/vars/NarrativeVars.h"
#include "tests/core/popups/PopupFixture.h"
#include "tests/home/runner/TestHome.h"
#include "tests/services/fronts/FakeServices.h"
#include "tests/support/LoopbackServer.h"

namespace core::testing {
namespace {

// In seconds. The host clock and the time endpoint are given NOW * 1000, while newBundlesLastCheck
// and the version query are compared with NOW itself, so a new use has to pick the right unit.
constexpr std::int64_t NOW = 1'700'000'000;
// Has to be the same string in two places: the environment variable KEY_PROMPT_NEXT_SEASON_BOOL
// carries it as the flag's name, and PromptSwitch answers true for no other name.
constexpr std::string_view PROMPT_FLAG = "prompt_next_season";

// Two shelves of books. sunvara_99 is never offered as the next season, and sunvara_8 ties sunvara_4 on order.
constexpr std::string_view CATALOGUE = R"({
  "info": {"version": "1", "info": "home"},
  "groups": {
    "main": {"order": 1, "name": {"en": "Main"}, "books": {
      "sunvara_6": {"episodes": 5, "episodesTotal": 6, "order": 3, "name": "Villa Summer", "tags": ["Romance"],
        "volumes": [{"name": "V1", "episodes": [["E1", "Arrival"], ["E2", "Pool"], ["E3", "Party"],
                                                ["E4", "Beach"], ["E5", "Garden"], ["E6", "Finale"]]}]},
      "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 2, "name": "Second Summer",
        "volumes": [{"name": "V1", "episodes": [["E1", "Back"], ["E2", "Again"]]}]},
      "sunvara_8": {"episodes": 1, "episodesTotal": 1, "order": 2, "name": "Tie"},
      "sunvara_99": {"episodes": 1, "episodesTotal": 1, "order": 0, "name": "Hidden"}}},
    "more": {"order": 2, "books": {
      "sunvara_5": {"episodes": 1, "episodesTotal": 1, "order": 1, "name": "Test Season"}}}
  }})";

// The backend's version function on the loopback address, answering what the test sets.
class VersionServer {
public:
    // Both routes are registered before Listen, so no request can arrive ahead of its handler. The
    // handlers run on the HTTP server's own threads, which is why everything they share with the
    // test sits behind the mutex.
    VersionServer() {
        httplib::Server& server = loopback.Server();
        server.Get("/functions/checkGameVersion", [this](const httplib::Request& request, httplib::Response& reply) {
            std::lock_guard lock(guard);
            ++requests;
            // Replaces the previous query, so just the latest request can be inspected. The order
            // v, p, r fixes the indexes the version test reads: 0 for the application version, 1
            // for the platform, 2 for the time.
            query = {request.get_param_value("v"), request.get_param_value("p"), request.get_param_value("r")};
            reply.status = status;
            reply.set_content(body, "application/json");
        });
        server.Get("/functions/mm", [](const httplib::Request&, httplib::Response& reply) {
            // The time goes out as a quoted string in milliseconds, not as a JSON number.
            reply.set_content(R"({"time": ")" + std::to_string(NOW * 1000) + R"("})", "application/json");
        });
        // One request per connection: the server closes it after the reply, so no idle kept-alive
        // connection holds on to a worker thread.
        server.set_keep_alive_max_count(1);
        loopback.Listen();
    }
    std::string Functions() const { return loopback.Address() + "/functions"; }
    // Body and status change under one lock, so a request served meanwhile gets the old pair or
    // the new pair, never a mix of the two.
    void Answer(std::string text, int code = 200) {
        std::lock_guard lock(guard);
        body = std::move(text);
        status = code;
    }
    int Requests() {
        std::lock_guard lock(guard);
        return requests;
    }
    // Returns a copy taken under the lock. It is empty until the first version request has been
    // served, so a caller must know that one has arrived before indexing it.
    std::vector<std::string> Query() {
        std::lock_guard lock(guard);
        return query;
    }

private:
    std::mutex guard;
    std::string body = "{}";
    int status = 200;
    int requests = 0;
    std::vector<std::string> query;
    // Declared last, so it is destroyed first, before the mutex and the strings that the handlers
    // reach through the captured this.
    testing_support::LoopbackServer loopback;
};

// Remote values with only the next-season switch.
class PromptSwitch : public sdk::RemoteValues {
public:
    // The calls that take a callback drop it without running it, so nothing that waits for a fetch
    // or an activation goes on in these tests. GetBool needs neither and answers at once.
    void SetDefaults(std::map<std::string, std::string>, sdk::TaskDone) override {}
    void Fetch(std::int64_t, sdk::TaskDone) override {}
    sdk::FetchInfo LastFetch() const override { return {}; }
    void Activate(std::function<void(bool)>) override {}
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string& name) const override { return on && name == PROMPT_FLAG; }
    bool HasStoredValues() const override { return false; }
    void ActivateStored() override {}
    // Flipped by a test through the fixture's prompt pointer; it has to be set before the home is
    // built to count for that visit.
    bool on = true;
};

// The common ground of the tests: it fills the environment, services and content, starts the app
// and loads the catalogue, and offers helpers to enter and leave the home. Every member is built
// before the constructor body runs, so the server already has its address when FUNCTIONS_URL is
// written.
class RunnerLibraryTest : public PopupTest {
protected:
    RunnerLibraryTest() {
        host.SetNow(NOW * 1000);
        RunnerLibrary::CleanInstance();
        // The saved "player" entry is what marks an avatar as made, and it exists for sunvara_6
        // alone. The test of started books relies on that: at episode 1, sunvara_6 counts as
        // started and sunvara_4 does not.
        AddContent("Data/savegame.json", R"({"library": {"sunvara_6": {"player": "made"}}})");
        auto& variables = DeploymentAccessor::Current().environment.Variables.items;
        variables.push_back({"FUNCTIONS_URL", server.Functions()});
        variables.push_back({"KEY_PROMPT_NEXT_SEASON_BOOL", std::string(PROMPT_FLAG)});
        sdk::GetServices().analytics = std::make_unique<RecordingAnalytics>();
        auto remote = std::make_unique<PromptSwitch>();
        // The raw pointer is taken before ownership moves to the services. It stays usable as long
        // as the services keep this object, so a test must not replace remoteValues and then go on
        // using prompt.
        prompt = remote.get();
        sdk::GetServices().remoteValues = std::move(remote);
        AddContent(TEST_HOME_FILE, TEST_HOME);
        App::Startup();
        Manager();
        App::Library()->Load(CATALOGUE);
    }
    // The version server goes first: its last answer is let through.
    ~RunnerLibraryTest() override {
        // The destructor body runs before any member is destroyed, so the server can still answer
        // here. The count of 1000 rounds bounds the wait should a request stay pending.
        for (int wait = 0; wait < 1000 && http.Pending() > 0; ++wait) {
            http.Wait(5);
            http.Poll();
        }
        RunnerLibrary::CleanInstance();
    }

    Game& Profile() { return *Game::Instance(); }

    // Two frames run before the home is handed back, so a test can check the results of its start
    // straight away. Whatever the start reads, such as the last book or s_openBookKey, must be set
    // before this call.
    TestHome Home() {
        TestHome home = TestHome::Build();
        Frames(2);
        return home;
    }
    void Leave(TestHome& home) {
        home.Leave();
        Frames(1);
    }
    // Closes whatever popups show.
    void CloseAll() {
        // The front popup is read again on each round, so one that comes up when another closes is
        // closed too. The second lets the closing finish. The loop ends only when nothing is in
        // front.
        while (Popup* front = Manager().FrontPopup()) {
            PopupManager::Done(front);
            Seconds(1);
        }
    }
    // Null means either that no popup is in front or that the front one is of another type. To
    // prove that nothing shows at all, tests compare Manager().FrontPopup() with null instead.
    template <class T>
    T* Front() {
        return dynamic_cast<T*>(Manager().FrontPopup());
    }
    // Boils the recorded events down to one "season:answer" string for each answered prompt, in
    // the order recorded, such as "Test Season:no". The cast holds because the constructor
    // installed a RecordingAnalytics.
    std::vector<std::string> Prompted() const {
        std::vector<std::string> answers;
        for (const auto& event : static_cast<RecordingAnalytics&>(*sdk::GetServices().analytics).events) {
            if (event.name == "next_season_prompted") {
                answers.push_back(event.Text("suggested_next_season") + ":" + event.Text("did_follow_prompt"));
            }
        }
        return answers;
    }
    // Press and release each get a frame of their own, so the key is seen going down and coming up
    // as two separate inputs.
    void PressBack() {
        ui.HandleInput(engine::KeyEvent{true, engine::Key::Escape});
        Frames(1);
        ui.HandleInput(engine::KeyEvent{false, engine::Key::Escape});
        Frames(1);
    }

    VersionServer server;
    PromptSwitch* prompt = nullptr;
    engine::ui::SpriteLibrary sprites{assets};
    // Takes references to sprites, so it has to stay declared after it.
    engine::ui::UiSystem ui{world, sprites};
};

TEST_F(RunnerLibraryTest, AStartFadesTheHomeInAndOpensThePreviewAskedFor) {
    // A static request left for the next home to be built. The home takes it up while starting and
    // clears it, so a later visit does not open the same preview again.
    RunnerLibrary::s_openBookKey = "sunvara_6";
    // Arriving at the home with step 021 reached moves the landmark on to step 022, which is
    // checked below.
    Profile().SetFTUE_Landmark(static_cast<int>(FTUE_Steps::STEP_021_EPISODE_COMPLETED));
    TestHome home = Home();
    EXPECT_EQ(RunnerLibrary::GetInstance(), home.runner.Get());
    EXPECT_FALSE(RunnerLibrary::s_openBookKey) << "the preview is asked for once";
    EXPECT_FALSE(home.floating->ActiveSelf());
    EXPECT_FALSE(home.preview->GetObject().ActiveSelf());
    EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, NOW);
    EXPECT_EQ(world.GetTime().targetFrameRate, 60);
    EXPECT_EQ(AudioManager::lastMusic(), "Play_Music_Home");
    EXPECT_EQ(Profile().FTUE_Landmark(), static_cast<int>(FTUE_Steps::STEP_022_HOME));

    const float width = home.banners->GetTransform().LocalRect().width;
    // The tile is 70 narrower than the banners and a quarter as high as it is wide, so a width of
    // 70 or less would leave no tile to measure. A width of 470, for example, gives 400 by 100.
    ASSERT_GT(width, 70);
    Frames(1);
    EXPECT_EQ(home.banners->GetObject().Find("Tile")->GetTransform().LocalRect().Size(),
              (engine::Vec2{width - 70, (width - 70) / 4}))
        << "a banner spans the grid";
    EXPECT_EQ(home.root->Child(home.root->ChildCount() - 1).Name(), "Banners") << "the banners come last";

    // Enough time for the opening fade to end: the white cover is fully transparent and the
    // shelves have settled at their final spacing.
    Seconds(0.6);
    EXPECT_FLOAT_EQ(home.white->Alpha(), 0);
    EXPECT_FLOAT_EQ(home.shelves->Spacing(), 38);
    home.runner->ShowfloatingButtons();
    EXPECT_TRUE(home.floating->ActiveSelf());
}

TEST_F(RunnerLibraryTest, TheResumeCardShowsTheLastBookAndItsButtonOpensThePreview) {
    Profile().SetBookLast("sunvara_6");
    Profile().PlayingEpisodeSet("sunvara_6", 3);
    TestHome home = Home();
    EXPECT_TRUE(home.resume->ActiveSelf());
    EXPECT_EQ(home.title->GetText(), "Villa Summer");
    // Episode 3 of sunvara_6 is listed as "E3", "Party" in the catalogue. Only the end of the text
    // is compared, so whatever precedes the episode's title is left open.
    EXPECT_THAT(home.text->GetText(), ::testing::EndsWith("Party"));
    home.button->Click();
    EXPECT_FALSE(home.floating->ActiveSelf());
}

TEST_F(RunnerLibraryTest, WithoutTheLastOrTheDefaultBookTheResumeCardHidesAndNothingIsPrompted) {
    // This catalogue lacks both the last book, sunvara_77, and the fallback, sunvara_4. The
    // profile is still moved to sunvara_4, but with no entry to show for it the card hides.
    App::Library()->Load(R"({"info": {"version": "1"}, "groups": {"g": {"order": 1, "books": {
        "sunvara_5": {"episodes": 1, "episodesTotal": 1, "order": 1, "name": "Only"}}}}})");
    Profile().SetBookLast("sunvara_77");
    TestHome home = Home();
    EXPECT_TRUE(Logged("Invalid Playing Book sunvara_77"));
    EXPECT_EQ(Profile().BookLast(), "sunvara_4");
    EXPECT_FALSE(home.resume->ActiveSelf());
    EXPECT_EQ(Manager().FrontPopup(), nullptr);
}

TEST_F(RunnerLibraryTest, AFinishedBookOffersTheLowestOrderedSeasonLeft) {
    // A book is finished once its playing episode is past its last one: with six episodes, 7 is
    // finished and 6 is not. The first case leaves sunvara_5, order 1, as the lowest. In the
    // second it stands at 2 of 1, so order 2 decides and sunvara_4 wins. The last two offer
    // nothing, one because the switch is off, the other because sunvara_6 is still being played.
    // By order alone sunvara_99, with 0, would win each time.
    struct Case {
        bool switchOn;
        int lastEpisode;  // of sunvara_6, six episodes long
        int testSeasonEpisode;
        std::optional<std::string> offered;
    };
    const Case cases[] = {
        {true, 7, 1, "sunvara_5"},
        {true, 7, 2, "sunvara_4"},  // the test season is finished too; sunvara_8 ties and comes later
        {false, 7, 1, std::nullopt},
        {true, 6, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        prompt->on = c.switchOn;
        // The profile carries over from case to case, so each one sets the last book and both
        // episodes anew.
        Profile().SetBookLast("sunvara_6");
        Profile().PlayingEpisodeSet("sunvara_6", c.lastEpisode);
        Profile().PlayingEpisodeSet("sunvara_5", c.testSeasonEpisode);
        TestHome home = Home();
        const auto* shown = Front<PopupPromoteNextSeason>();
        EXPECT_EQ(shown != nullptr ? std::optional(shown->bookToRepresent->key) : std::nullopt, c.offered)
            << c.lastEpisode << " " << c.testSeasonEpisode;
        CloseAll();
        Leave(home);
    }
}

TEST_F(RunnerLibraryTest, ThePromptIsCountedOnceAsFollowedOrDeclinedAndNotAtAllOnceHomeIsGone) {
    Profile().SetBookLast("sunvara_6");
    Profile().PlayingEpisodeSet("sunvara_6", 7);
    TestHome home = Home();
    ASSERT_NE(Front<PopupPromoteNextSeason>(), nullptr);
    // Closing the popup counts as declining it, and the event is recorded with "no".
    Front<PopupPromoteNextSeason>()->Close();
    Seconds(1);
    EXPECT_EQ(Prompted(), std::vector<std::string>{"Test Season:no"});
    Leave(home);

    // Declining does not silence the prompt: the book is still finished, so the next visit offers
    // the same season again.
    home = Home();
    auto* left = Front<PopupPromoteNextSeason>();
    ASSERT_NE(left, nullptr);
    // The popup belongs to the manager and outlives the home, so the pointer can still be used.
    // Its answer then reaches a home that is gone, and must neither record an event nor open the
    // loader.
    Leave(home);
    left->Open();
    Seconds(1);
    EXPECT_EQ(Prompted().size(), 1U) << "a prompt answered after the home scene has gone does nothing";
    EXPECT_EQ(ScreenLoader::IsOpen(), nullptr);

    home = Home();
    ASSERT_NE(Front<PopupPromoteNextSeason>(), nullptr);
    Front<PopupPromoteNextSeason>()->Open();
    EXPECT_EQ(Prompted(), (std::vector<std::string>{"Test Season:no", "Test Season:yes"}));
    EXPECT_NE(ScreenLoader::IsOpen(), nullptr) << "the home opens again";
    EXPECT_EQ(RunnerLibrary::s_openBookKey, std::nullopt) << "the season has no episode left past the first";
    // Ends the reload that the accepted prompt started, so the loader is not left open when the
    // fixture is torn down.
    ScreenLoader::CloseNow();
}

// The last played episode is 0 for a book at episode 1 without an avatar, and otherwise the
// playing episode as it stands. A book missing from the catalogue still reports its 9, but is
// never finished, as there is no episode count to compare with. Both functions are static, so no
// home is built.
TEST_F(RunnerLibraryTest, ABookCountsAsStartedOnceAnAvatarIsMadeAndFinishedPastItsLastEpisode) {
    struct Case {
        std::string book;
        int episode;
        int lastPlayed;
        bool finished;
    };
    const Case cases[] = {
        {"sunvara_4", 1, 0, false},  // no avatar made: never started
        {"sunvara_6", 1, 1, false},  // an avatar made: started
        {"sunvara_4", 2, 2, false}, {"sunvara_4", 3, 3, true}, {"sunvara_77", 9, 9, false},  // not in the catalogue
    };
    for (const Case& c : cases) {
        Profile().PlayingEpisodeSet(c.book, c.episode);
        EXPECT_EQ(RunnerLibrary::GetBookLastPlayedEpisode(c.book), c.lastPlayed) << c.book << " " << c.episode;
        EXPECT_EQ(RunnerLibrary::IsBookFinished(c.book), c.finished) << c.book << " " << c.episode;
    }
}

TEST_F(RunnerLibraryTest, CharacterCardsListTheCardedCharactersByKeyThenTheRestOfTheCastOnce) {
    AddContent("Books/BooksData/sunvara_6/sunvara_6.json",
               R"({"avatarsInfo": [{"name": "Theo"}, {"name": "Rosa"}, {"name": "Ivy"}, {"name": "Nolan"}]})");
    NarrativeVars& store = *NarrativeVars::Instance();
    // The first field of a card's text, up to the semicolon, is the key the character is listed
    // under. Two cards from different episodes are stored, so the listing has to gather them
    // across the whole book.
    store.SetEpisodeVar(6, 1, "$s06001_rosa_card", "rosa;Lifeguard");
    store.SetEpisodeVar(6, 2, "$s06002_nolan_card", "nolan;Barman;;likes jazz");
    Profile().PlayingEpisodeSet("sunvara_6", 3);
    Profile().PlayingEpisodeSet("sunvara_4", 2);
    store.SetEpisodeVar(4, 1, "$s04001_mara_card", "mara;Host");
    // Writes the list in its own order and marks a character without a card with "?", so one
    // comparison covers order, duplicates and which entries have cards.
    const auto keys = [](const RunnerLibrary::CharacterCards& cards) {
        std::vector<std::string> listed;
        for (const auto& [key, entry] : cards) listed.push_back(key + (entry.card ? "" : "?"));
        return listed;
    };
    struct Case {
        int autosaveEpisode;
        std::vector<std::string> listed;
    };
    // With the autosave at episode 3, the one being played, Ivy's card counts and she sorts in by
    // key: ivy, nolan, rosa. With episode 2 it is discarded, so she falls back among the rest of
    // the cast, which keeps the order of avatarsInfo: Theo, then Ivy.
    const Case cases[] = {
        // The running episode's autosave adds the card it handed out.
        {3, {"ivy", "nolan", "rosa", "theo?"}},
        // An autosave of an earlier episode is stale.
        {2, {"nolan", "rosa", "theo?", "ivy?"}},
    };
    for (const Case& c : cases) {
        RuntimeSave autosave;
        autosave.bookKey = "sunvara_6";
        autosave.bookID = 6;
        autosave.episodeID = c.autosaveEpisode;
        // The name is capitalised here but listed as "ivy", matching the cast entry instead of
        // adding a second one. The empty card must add no entry at all.
        autosave.Cards = std::vector<std::string>{"Ivy;Swimmer", ""};
        ASSERT_TRUE(App::SaveText(RuntimeProgress::GetAutoSaveName("sunvara_6"), {"Data"}, autosave.GetJSON()));
        TestHome home = Home();
        // The list is filled by this call and only read by GetCharacterCards, so the order
        // matters. Each case builds a new home because the cards are computed once per visit.
        home.runner->CalculateCharacterCards("sunvara_6");
        EXPECT_EQ(keys(home.runner->GetCharacterCards("sunvara_6")), c.listed) << c.autosaveEpisode;
        Leave(home);
    }
    EXPECT_TRUE(Logged("× Discard Autosave Playing sunvara_6.2 due is obsolete."));

    TestHome home = Home();
    home.runner->CalculateCharacterCards("sunvara_4");
    EXPECT_EQ(keys(home.runner->GetCharacterCards("sunvara_4")), std::vector<std::string>{"mara"})
        << "a book without information lists its cards alone";
    // Added after the first calculation, so the second call must leave the list at Mara alone.
    store.SetEpisodeVar(4, 1, "$s04001_jude_card", "jude;Chef");
    home.runner->CalculateCharacterCards("sunvara_4");
    EXPECT_EQ(home.runner->GetCharacterCards("sunvara_4").size(), 1U) << "computed once a visit";
    // Nothing was calculated for this book in this visit, so the answer is an empty list.
    EXPECT_TRUE(home.runner->GetCharacterCards("sunvara_5").empty());
}

TEST_F(RunnerLibraryTest, TheVersionCheckAsksOnceAVisitAndOffersOnlyTheRunningPlatformsLink) {
    struct Case {
        std::string reply;
        int status;
        bool asked;
        std::string logged;
    };
    // A question is asked only when the reply parses and holds a non-empty link under the running
    // platform's name. An iOS link alone, an empty Android link, broken JSON and a 500 status each
    // end in a log line without a popup.
    const Case cases[] = {
        {R"({"Android": "https://sunvara.app/get/android"})", 200, true, "New Version Server Response"},
        {R"({"iOS": "https://sunvara.app/get/ios"})", 200, false, "New Version Server Response"},
        {R"({"Android": ""})", 200, false, "New Version Server Response"},
        {"not json", 200, false, "Error New Version Server Response"},
        {"{}", 500, false, "Server Version Check: Unable to check new version."},
    };
    host.SetApplicationVersion("1.2.3");
    for (const Case& c : cases) {
        server.Answer(c.reply, c.status);
        // Several cases wait for the same log text, so the lines of the previous case have to go
        // or the wait would end before the new reply has arrived.
        lines->clear();
        TestHome home = Home();
        // The reply comes from another thread, so each round gives http time and then runs a frame
        // to handle it. After 300 rounds the loop gives up and the check below fails.
        for (int frame = 0; frame < 300 && !Logged(c.logged); ++frame) {
            http.Wait(5);
            Frames(1);
        }
        EXPECT_TRUE(Logged(c.logged)) << c.reply;
        EXPECT_EQ(Front<PopupQuestion>() != nullptr, c.asked) << c.reply;
        CloseAll();
        Leave(home);
    }
    EXPECT_EQ(server.Query()[0], "1.2.3");
    EXPECT_EQ(server.Query()[1], "Android");
    EXPECT_EQ(server.Query()[2], std::to_string(NOW));

    server.Answer(cases[0].reply);
    TestHome home = Home();
    for (int frame = 0; frame < 300 && Front<PopupQuestion>() == nullptr; ++frame) {
        http.Wait(5);
        Frames(1);
    }
    ASSERT_NE(Front<PopupQuestion>(), nullptr);
    Seconds(1);
    Front<PopupQuestion>()->OnPopupPanelButtonClick("yes", nullptr);
    ASSERT_EQ(host.OpenedAddresses().size(), 1U);
    EXPECT_EQ(host.OpenedAddresses().front(), "https://sunvara.app/get/android");

    // The count is read before the home is left and built again, so any request from the offline
    // visit would raise it.
    host.SetNetworkReachable(false);
    const int requests = server.Requests();
    Leave(home);
    home = Home();
    Seconds(1);
    EXPECT_EQ(server.Requests(), requests) << "offline, nothing is asked";
}

TEST_F(RunnerLibraryTest, NewContentIsLookedForOnResumeOnlyOnceTheWaitHasPassedAndNoPopupShows) {
    DownloadManager::Ensure();
    TestHome home = Home();
    EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, NOW) << "the first visit starts the wait";
    struct Case {
        std::int64_t after;
        bool popup;
        bool looked;
    };
    // The wait is 1800 seconds and its end is included: 1799 is too early, 1800 is enough. The
    // case with a popup comes first because it must not look, which leaves the start of the wait
    // unmoved for the last case.
    const Case cases[] = {{1799, false, false}, {1800, true, false}, {1800, false, true}};
    for (const Case& c : cases) {
        const std::int64_t last = RunnerLibrary::newBundlesLastCheck;
        host.SetNow((last + c.after) * 1000);
        if (c.popup) {
            PopupInfo::Show("networkError", "unableToConnect");
            Seconds(1);
        }
        // Pausing and then resuming stands for the player coming back to the app; it is the resume
        // that may start a look.
        world.SetPaused(true);
        world.SetPaused(false);
        EXPECT_EQ(RunnerLibrary::newBundlesLastCheck != last, c.looked) << c.after << " " << c.popup;
        CloseAll();
    }
}

TEST_F(RunnerLibraryTest, TheStartUpPopupsWaitForATrustedTimeAndRunOnlyOnline) {
    DownloadManager::Ensure();
    // Each case brings its own clock, in place of the root object's.
    if (ServerTime* kept = ServerTime::instance()) {
        // The old clock has to be gone before a case creates its own, hence the frame after it;
        // otherwise its time could already count as valid.
        engine::Destroy(*kept);
        Frames(1);
    }
    for (const bool online : {true, false}) {
        host.SetNetworkReachable(online);
        // Set back by exactly the wait, so a look for new content is due as soon as the offers get
        // their turn. The field moving to NOW is therefore the sign that this turn came.
        RunnerLibrary::newBundlesLastCheck = NOW - 1800;
        TestHome home = Home();
        engine::Object& clock = engine::Object::Create("ServerTime");
        clock.AddComponent<ServerTime>();
        // Offline the loop is skipped, since the time never becomes valid there; the assertion
        // below confirms both outcomes.
        for (int frame = 0; frame < 300 && online && !ServerTime::IsValid(); ++frame) {
            http.Wait(5);
            Frames(1);
        }
        ASSERT_EQ(ServerTime::IsValid(), online);
        // The two waits bracket the offers' turn: not yet at 1.4 seconds after the time became
        // valid, but done by 1.6.
        Seconds(1.4);
        EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, NOW - 1800) << "the offers wait for the daily prize's turn";
        Seconds(0.2);
        EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, online ? NOW : NOW - 1800) << online;
        engine::Destroy(clock);
        Leave(home);
    }
}

// A claimable daily prize opens first; the wheel's turn comes at once under it, the offers' only when it has closed,
// and the prize is offered once a visit.
TEST_F(RunnerLibraryTest, TheDailyPrizeOpensFirstAndTheOffersWaitUntilItHasClosed) {
    DownloadManager::Ensure();
    RunnerLibrary::newBundlesLastCheck = NOW - 1800;
    // Makes the daily prize claimable again, which puts it ahead of the offers in this visit.
    DailyPrizes::Instance()->DebugReset();
    TestHome home = Home();
    for (int frame = 0; frame < 300 && !ServerTime::IsValid(); ++frame) {
        http.Wait(5);
        Frames(1);
    }
    ASSERT_TRUE(ServerTime::IsValid());
    Seconds(0.8);
    auto* prize = Front<PopupDailyPrize>();
    ASSERT_NE(prize, nullptr);
    EXPECT_NE(home.floating->Find("SpinWheelButton"), nullptr) << "the wheel's button goes up at once";
    // Well past the 1.6 seconds by which the offers run when no prize is open, so an unmoved check
    // time shows that the open prize holds them back.
    Seconds(3);
    EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, NOW - 1800) << "no look for new content under the prize";

    const int gems = Profile().Gems();
    prize->OnPopupPanelButtonClick("claim", nullptr);
    Seconds(4);
    EXPECT_GT(Profile().Gems(), gems);
    EXPECT_EQ(Front<PopupDailyPrize>(), nullptr);
    EXPECT_EQ(RunnerLibrary::newBundlesLastCheck, NOW) << "the offers' turn comes once the prize has closed";
    Leave(home);
}

// Only the first gift available greets the home; the second stands in only when the first has no design to show,
// and otherwise waits for a later visit.
TEST_F(RunnerLibraryTest, TheFirstAvailableGiftGreetsTheHomeAndTheSecondOnlyStandsInForOneWithoutADesign) {
    AddContent("popups/GiftDesign.xml",
               R"(<object name="GiftDesign" anchor="stretch"><CanvasGroup/><PopupSeasonalGift/></object>)");
    // Doubled braces are fmt's escape for single ones, so gift("spring", "GiftDesign") yields
    // {"Key": "spring", "Prefab": "GiftDesign", "Gifts": []}.
    const auto gift = [](std::string_view key, std::string_view design) {
        return fmt::format(R"({{"Key": "{}", "Prefab": "{}", "Gifts": []}})", key, design);
    };
    const struct Case {
        std::string first;
        std::string second;
        std::string shown;
    } cases[] = {
        {gift("spring", "GiftDesign"), gift("summer", "GiftDesign"), "spring"},
        {gift("spring", "NoSuchDesign"), gift("summer", "GiftDesign"), "summer"},
    };
    for (const Case& test : cases) {
        // Loaded before the home is built, so the list is there when the start-up popups take
        // their turn. In the second case no content was added under "NoSuchDesign", so the first
        // gift cannot be shown.
        SeasonalGift::LoadJson(fmt::format(R"({{"popups": [{}, {}]}})", test.first, test.second));
        TestHome home = Home();
        for (int frame = 0; frame < 300 && !ServerTime::IsValid(); ++frame) {
            http.Wait(5);
            Frames(1);
        }
        ASSERT_TRUE(ServerTime::IsValid());
        Seconds(2);
        auto* shown = Front<PopupSeasonalGift>();
        ASSERT_NE(shown, nullptr) << test.shown;
        EXPECT_EQ(shown->popupKey, test.shown);
        // Closes the first gift while the second is still available; the check a second later
        // shows that it does not follow in the same visit.
        PopupManager::Done(shown);
        Seconds(1);
        EXPECT_EQ(Front<PopupSeasonalGift>(), nullptr) << "one gift a visit";
        CloseAll();
        Leave(home);
        // Drops the loaded list, so the next case starts from its own two gifts.
        SeasonalGift::CleanInstance();
    }
}

TEST_F(RunnerLibraryTest, ClicksOfTheHomeWidgetsHideTheFloatingButtonsExceptOnAClosingPreview) {
    TestHome home = Home();
    struct Case {
        std::string name;
        bool closing;
        bool floatingAfter;
    };
    const Case cases[] = {{"clickFooter", false, false},
                          {"clickBook", false, false},
                          {"clickBook", true, true},
                          {"clickBanner", false, false},
                          {"clickElsewhere", false, true}};
    for (const Case& c : cases) {
        // Shown again before every click, so a hidden state afterwards comes from this click and
        // not from an earlier case.
        home.runner->ShowfloatingButtons();
        home.preview->Closing = c.closing;
        // True is expected for "clickElsewhere" as well: a click the home has no special answer
        // for is still accepted and logged, and leaves the buttons alone.
        EXPECT_TRUE(SendClick(CoreEvent{c.name, "sunvara_6", {}})) << c.name;
        EXPECT_EQ(home.floating->ActiveSelf(), c.floatingAfter) << c.name << " " << c.closing;
    }
    EXPECT_TRUE(Logged(R"(BOOK CLICK {"eventName":"clickElsewhere")"));
    for (const char* event : {"updateBadges", "questClaimed", "somethingElse"}) {
        EXPECT_TRUE(SendEvent(CoreEvent{event, "none", {}})) << event;
    }
    EXPECT_TRUE(Logged("LIBRARY > "));
}

TEST_F(RunnerLibraryTest, BackOpensTheExitQuestionOnlyOnTheBareHomePage) {
    TestHome home = Home();
    struct Case {
        // A pointer to a member lets one loop raise each of the preview's three flags in turn.
        // Every flag is lowered again before the next, so each log line is tied to a single cause.
        bool BookPreviewCanvasUI::*flag;
        std::string logged;
    };
    const Case blocked[] = {{&BookPreviewCanvasUI::Opening, "Blocked BACK due to Preview Canvas Opening..."},
                            {&BookPreviewCanvasUI::Closing, "Blocked BACK due to Preview Canvas Closing..."},
                            {&BookPreviewCanvasUI::IsCaching, "Blocked BACK due to Preview Canvas Caching..."}};
    for (const Case& c : blocked) {
        home.preview.Get()->*c.flag = true;
        PressBack();
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(Manager().FrontPopup(), nullptr) << c.logged;
        home.preview.Get()->*c.flag = false;
    }
    // Nor does it under a reward being shown.
    bool collected = false;
    // The callback writes to a local variable by reference, so the reward has to be collected
    // before the test returns. It also proves that the back key did not collect it: the later
    // click does.
    RewardClaim::Show({GameItem(GameItemType::gems, 5)}, [&collected] { collected = true; });
    Seconds(1);
    PressBack();
    Seconds(1);
    EXPECT_EQ(Manager().FrontPopup(), nullptr) << "the back key leaves a reward on show alone";
    ASSERT_NE(RewardClaim::Find(), nullptr);
    RewardClaim::Find()->OnClick();
    Seconds(3);
    EXPECT_TRUE(collected);
    PressBack();
    ASSERT_NE(Front<PopupExitGame>(), nullptr);
    Seconds(1);
    // The same key now meets the open question. It must close it, and the home must not treat that
    // press as a new wish to leave.
    PressBack();
    Seconds(1);
    EXPECT_EQ(Manager().FrontPopup(), nullptr) << "back closes the question and opens no second one";
}

}  // namespace
}  // namespace core::testing
