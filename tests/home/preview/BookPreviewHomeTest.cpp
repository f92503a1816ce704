// The book preview inside the home scene, with the home runner taking its requests, for a player at each point of a
// book: which cards are done and which plays, the play button's text and what it asks the runner for, where the list
// opens on volumes of six, which volume covers are reached, and the home page hidden under the preview and back.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "home/characters/CharactersPage.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/preview/EpisodePreview.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/popups/PopupNarrativeReset.h"
#include "tests/home/preview/PreviewFixture.h"

namespace core::testing {
namespace {

using State = EpisodePreview::State;

// "sunvara_6": three volumes of six episodes, fourteen out of eighteen. "sunvara_4": two episodes, both out.
// "sunvara_9": one out of three, for a finished book that waits for more.
constexpr std::string_view SIXES = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_6": {"name": "Tides", "episodes": 14, "episodesTotal": 18, "order": 1, "volumes": [
        {"name": "One", "episodes": [["E1"], ["E2"], ["E3"], ["E4"], ["E5"], ["E6"]]},
        {"name": "Two", "episodes": [["E7"], ["E8"], ["E9"], ["E10"], ["E11"], ["E12"]]},
        {"name": "Three", "episodes": [["E13"], ["E14"], ["E15"], ["E16"], ["E17"], ["E18"]]}]},
    "sunvara_4": {"name": "First Light", "episodes": 2, "episodesTotal": 2, "order": 2, "volumes": [
        {"name": "Harvest", "episodes": [["Road"], ["Cellar"]]}]},
    "sunvara_9": {"name": "Slow", "episodes": 1, "episodesTotal": 3, "order": 3, "volumes": [
        {"name": "Only", "episodes": [["A"], ["B"], ["C"]]}]}}}}})";

class BookPreviewHomeTest : public BookPreviewTest {
protected:
    // The home starts the application's core, with a profile and a catalogue of its own: the catalogue is loaded
    // into it, as the launch leaves it, and the home built again over it.
    BookPreviewHomeTest() : BookPreviewTest(SIXES, {}, nullptr, HOME) {
        App::Library()->Load(SIXES);
        Build(HOME);
        runner = RunnerLibrary::GetInstance();
        EXPECT_NE(runner, nullptr);
        Player().SetTickets(5);
    }
    ~BookPreviewHomeTest() override {
        ScreenLoader::CloseNow();
        NarrativeCanvas::sharedParams = {};
    }

    // The player at that episode of the book (0: never started) on a new visit to the home, which opens the
    // book's preview as a tap on its tile does.
    void VisitAt(std::string_view bookKey, int episode) {
        const std::string key(bookKey);
        Player().PlayerNameSet(key, episode > 0 ? "Ana" : "");
        Player().PlayingEpisodeSet(key, std::max(episode, 1));
        Build(HOME);
        runner = RunnerLibrary::GetInstance();
        Seconds(1);
        // The home's start-up reports that no downloader looks for new content here.
        while (PopupManager::CloseFront()) {
            Seconds(0.5);
        }
        runner->OnClick({"clickBook", key, {}});
        Seconds(1.5);
    }

    // The episode the runner was asked to open, or 0; forgets it.
    int TakeOpenedEpisode() {
        int episode = 0;
        if (ScreenLoader::IsOpen() != nullptr) {
            episode = NarrativeCanvas::sharedParams.episodeID;
            ScreenLoader::CloseNow();
        }
        NarrativeCanvas::sharedParams = {};
        return episode;
    }

    std::vector<State> States(int count) const {
        std::vector<State> states;
        for (int episode = 1; episode <= count; ++episode) {
            EpisodePreview* card = Card(episode);
            states.push_back(card != nullptr ? card->GetState() : State::Locked);
        }
        return states;
    }
    float ListY() const { return page->contentRect->GetTransform().AnchoredPosition().y; }
    float CardStep() const {
        return page->episodeTemplate->GetObject().GetTransform().LocalRect().height + page->episodesRoot->Spacing();
    }
    float TitleStep() const {
        return page->volumeTitleTemplate->GetTransform().LocalRect().height + page->episodesRoot->Spacing();
    }

    static Game& Player() { return *App::GetGame(); }

    RunnerLibrary* runner = nullptr;
};

TEST_F(BookPreviewHomeTest, TheHomeSceneGivesThePreviewWhatLiesAroundIt) {
    for (const auto& [name, set] : std::vector<std::pair<std::string, bool>>{
             {"footerUI", bool(page->footerUI)},
             {"libraryRoot", bool(page->libraryRoot)},
             {"topUIRoot", bool(page->topUIRoot)},
             {"bottomUI", bool(page->bottomUI)},
             {"avatarRoot", bool(page->avatarRoot)},
             {"hideOnDisplay", !page->hideOnDisplay.empty() && page->hideOnDisplay.front()}}) {
        EXPECT_TRUE(set) << name;
    }
    ASSERT_FALSE(page->hideOnDisplay.empty());

    VisitAt("sunvara_6", 9);
    ASSERT_TRUE(Shows(&page->GetObject()));
    EXPECT_FALSE(Shows(page->hideOnDisplay.front())) << "the home page is hidden under the preview";
    EXPECT_EQ(page->footerUI->CurrentSelected(), "season");

    page->OnOpenCharacters();
    EXPECT_FALSE(Shows(page->bottomUI)) << "the cast page takes the footer's place";
    EXPECT_TRUE(Shows(page->avatarRoot));
    ASSERT_TRUE(page->charactersPage);
    const CharactersPage* cast = page->charactersPage->GetComponent<CharactersPage>();
    ASSERT_NE(cast, nullptr) << "the cast page is the characters page";
    EXPECT_TRUE(Shows(page->charactersPage)) << "and it opens over the season page";
    page->Close();
    EXPECT_TRUE(Shows(page->bottomUI));

    page->OnClickFooter("home");
    EXPECT_TRUE(Shows(page->hideOnDisplay.front())) << "the home page shows again as the preview slides away";
    Seconds(0.5);
    EXPECT_FALSE(page->GetObject().ActiveSelf());
}

TEST_F(BookPreviewHomeTest, TheCardsAndThePlayButtonFollowThePlayersEpisode) {
    const struct Case {
        const char* what;
        std::string_view book;
        int at;
        std::vector<State> states;
        std::string text;
        bool playShown;
        bool resetShown;
        bool newContent;
        int opens;  // the episode the play button opens, 0 for none
        std::string popup;
    } cases[] = {
        {"a new book", "sunvara_4", 0, {State::Playable, State::Locked}, App::T("playBook"), true, false, false, 1, ""},
        {"at episode 9",
         "sunvara_6",
         9,
         {State::Completed, State::Completed, State::Completed, State::Completed, State::Completed, State::Completed,
          State::Completed, State::Completed, State::Playable, State::Locked, State::Locked, State::Locked,
          State::Locked, State::Locked, State::Unreleased},
         App::T("continueBook"),
         true,
         true,
         false,
         9,
         ""},
        {"finished, every episode out",
         "sunvara_4",
         3,
         {State::Completed, State::Completed},
         App::T("resetBook"),
         false,
         true,
         false,
         0,
         "PopupNarrativeReset"},
        {"finished, more to come", "sunvara_9", 4, {State::Completed, State::Unreleased}, "", false, true, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisitAt(c.book, c.at);
        EXPECT_FALSE(page->Opening);
        EXPECT_EQ(States(static_cast<int>(c.states.size())), c.states);
        if (!c.text.empty()) {
            EXPECT_EQ(page->playText->GetText(), c.text);
        }
        EXPECT_EQ(Shows(page->playButton), c.playShown);
        EXPECT_EQ(Shows(page->resetButton), c.resetShown);
        EXPECT_EQ(Shows(page->newContent), c.newContent);

        page->PlayButton();
        Seconds(0.5);
        EXPECT_EQ(TakeOpenedEpisode(), c.opens);
        EXPECT_EQ(PopupManager::FrontPopupName().value_or(""), c.popup);
        PopupManager::CloseFront();
        Seconds(0.5);
    }
}

TEST_F(BookPreviewHomeTest, ThePlayableCardPaysItsTicketOnceAndPlaysItsEpisode) {
    Player().TicketEpisodesSet("sunvara_6", 8);
    VisitAt("sunvara_6", 9);
    EpisodePreview* card = Card(9);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Shows(card->playableContentTickets)) << "episode 9 is past the mark";
    EXPECT_FALSE(Shows(Card(1)->playableContentTickets)) << "a completed episode shows no badge";
    card->button->Click();
    EXPECT_EQ(TakeOpenedEpisode(), 9);
    EXPECT_EQ(Player().Tickets(), 4);
    EXPECT_EQ(App::Library()->GetBook("sunvara_6")->currentEpisode, 9);

    VisitAt("sunvara_6", 9);
    EXPECT_FALSE(Shows(Card(9)->playableContentTickets)) << "paid once";
    Card(8)->button->Click();
    EXPECT_EQ(TakeOpenedEpisode(), 0) << "a completed episode does not play from its card";
}

TEST_F(BookPreviewHomeTest, ARestartOfAFinishedBookListsItFromItsStart) {
    VisitAt("sunvara_4", 3);
    ASSERT_FALSE(Shows(page->playButton));
    PopupNarrativeReset* popup = PopupNarrativeReset::Show();
    ASSERT_NE(popup, nullptr);
    Seconds(0.5);
    popup->RestartSeason();
    Seconds(0.5);
    EXPECT_EQ(TakeOpenedEpisode(), 1) << "the restart plays on";
    Seconds(1);
    // Had the episode not opened, the page would still be there: it shows the book from its start.
    EXPECT_EQ(States(2), (std::vector<State>{State::Playable, State::Locked}));
    EXPECT_TRUE(Shows(page->playButton));
    EXPECT_EQ(page->playText->GetText(), App::T("playBook"));
    EXPECT_FALSE(Shows(page->resetButton));
}

TEST_F(BookPreviewHomeTest, TheListOpensOnThePlayersVolumeAndEpisode) {
    const struct {
        int at;
        int volume;
        int index;  // the card at the list's top, from 0
        int cover;
    } cases[] = {
        {0, 0, 0, 0},   {9, 1, 8, 1},  // the third of the second volume
        {12, 1, 6, 1},                 // too far into it: the volume's first
        {13, 2, 12, 2},                // the first of the third
        {19, 2, 12, 2},                // finished: the last volume, from its first episode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        VisitAt("sunvara_6", c.at);
        EXPECT_EQ(page->currentVolume, c.volume);
        EXPECT_EQ(page->volumesDropdown->Value(), c.volume);
        const float expected = c.at == 0 ? 0 : CardStep() * c.index + TitleStep() * c.volume + 10;
        EXPECT_NEAR(ListY(), expected, 1);
        EXPECT_EQ(page->CoverOnShow(), c.cover);
    }
}

TEST_F(BookPreviewHomeTest, AVolumeBeyondThePlayersEpisodeShowsTheNotReachedCover) {
    VisitAt("sunvara_6", 9);
    ASSERT_EQ(page->CoverOnShow(), 1);
    const struct {
        int volume;
        int cover;
    } moves[] = {{2, -1}, {0, 0}, {1, 1}};
    for (const auto& move : moves) {
        page->volumesDropdown->SetValue(move.volume);
        Seconds(0.5);
        page->CheckScroll(0);
        Seconds(1);
        EXPECT_EQ(page->currentVolume, move.volume);
        EXPECT_EQ(page->CoverOnShow(), move.cover) << "volume " << move.volume;
    }

    // Finished: every volume has been reached.
    Player().PlayingEpisodeSet("sunvara_6", 19);
    VisitAt("sunvara_6", 19);
    page->MoveToVolume(2, 0);
    page->CheckScroll(0);
    Seconds(1);
    EXPECT_EQ(page->CoverOnShow(), 2);
}

}  // namespace
}  // namespace core::testing
