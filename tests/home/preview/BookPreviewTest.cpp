// The book preview on the game's own template, over a small catalogue: which state each episode card takes, what
// its tap does, how the cards are kept per book, where the list scrolls and which volume cover shows, the page
// switch, the restart refresh, and the exits that must leave nothing blocked (an unknown book, a missing download,
// a wardrobe that does not open).
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookLogoGameUI.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/preview/EpisodePreview.h"
#include "home/preview/LevelButton.h"
#include "story/popups/PopupNarrativeReset.h"
#include "story/stage/TransitionFX.h"
#include "tests/home/preview/PreviewFixture.h"

namespace core::testing {
namespace {

using State = EpisodePreview::State;

// The release limit outranks the player's place: in {4, 3} episode 4 is the player's own, yet it
// comes out Unreleased because 4 is above 3. A lastPlayed of 0 counts like 1, so the first episode
// is Playable in both the {0, 5} and {1, 2} cases.
TEST(EpisodeStateTest, EachEpisodeTakesTheStateOfWhereThePlayerIs) {
    const struct {
        int lastPlayed;
        int released;
        std::vector<State> expected;  // episodes 1, 2, ...
    } cases[] = {
        // A new book: only the first episode plays.
        {0, 5, {State::Playable, State::Locked, State::Locked, State::Locked, State::Locked, State::Unreleased}},
        // At episode 4 of 10 released.
        {4, 10, {State::Completed, State::Completed, State::Completed, State::Playable, State::Locked}},
        // Finished with every episode out, and finished with one still to come.
        {4, 3, {State::Completed, State::Completed, State::Completed, State::Unreleased}},
        {7,
         6,
         {State::Completed, State::Completed, State::Completed, State::Completed, State::Completed, State::Completed,
          State::Unreleased}},
        // Started, at the first episode.
        {1, 2, {State::Playable, State::Locked, State::Unreleased}},
    };
    for (const auto& c : cases) {
        // Positions in the list start at 0 and episodes at 1, hence the + 1. A list may stop short
        // of the released count, as {4, 10} does after five, and the episodes after it are then
        // not checked.
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const int episode = static_cast<int>(i) + 1;
            EXPECT_EQ(EpisodePreview::StateOf(episode, c.lastPlayed, c.released), c.expected[i])
                << "episode " << episode << " at " << c.lastPlayed << " of " << c.released << " released";
        }
    }
}

// What decides is lastPlayed - before, where before counts the episodes ahead of the volume.
// Differences of 0 and 3 give the player's own card, lastPlayed - 1 (9 - 6 = 3 gives 8); 4, 6 and
// -3 fall back to the volume's first card, which has the index before.
TEST(EpisodeStateTest, AVolumeScrollsToThePlayersEpisodeOnlyNearItsStart) {
    const struct {
        int lastPlayed;
        int before;
        int index;
    } cases[] = {
        {9, 6, 8},   // episode 9 is the third of the second volume of six
        {12, 6, 6},  // episode 12 is too far in: the volume's first
        {10, 6, 6},  // the fourth of the volume is already too far in
        {6, 6, 5},   // the last of the volume before
        {3, 6, 6},   // an earlier volume's episode
        {0, 0, -1},  // a new book: above the first card, which the list clamps to its top
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BookPreviewCanvasUI::ScrollIndex(c.lastPlayed, c.before), c.index)
            << c.lastPlayed << " after " << c.before;
    }
}

// Goes from the page's texts and flags to the list, then the cards, and ends with the taps, which
// change the book and so must come last.
TEST_F(BookPreviewTest, ANewBookListsItsVolumesWithOnlyTheFirstEpisodePlayable) {
    Show("sunvara_6");
    EXPECT_TRUE(page->GetObject().ActiveSelf());
    // Both flags must be down once the page is up: while Opening stands, Open takes no other book,
    // and IsCaching stands while the list is being built.
    EXPECT_FALSE(page->Opening);
    EXPECT_FALSE(page->IsCaching);
    EXPECT_EQ(App::Book(), "sunvara_6");
    EXPECT_EQ(game.BookLast(), "sunvara_6");
    // The mark takes the released count, the 5 of "5 of 6 episodes", so the sixth episode can
    // still count as new when it comes out.
    EXPECT_EQ(game.SeenEpisodesGet("sunvara_6"), 5) << "the shelf's new-chapters mark is cleared";
    EXPECT_EQ(page->seasonTitle->GetText(), "Tides");
    EXPECT_EQ(page->seasonSubtitle->GetText(), "Released -  5 of 6 episodes");
    EXPECT_EQ(page->playText->GetText(), "Play");
    EXPECT_FALSE(Shows(page->resetButton)) << "nothing to restart at the first episode";
    EXPECT_FALSE(Shows(page->newContent));
    EXPECT_FALSE(Shows(page->closetBtt)) << "the wardrobe waits for the book to be started";

    // Titles are found by object name, which carries the volume's Roman numeral, while the text
    // shown to the player is the volume's own name.
    const engine::Object& list = page->episodesRoot->GetObject();
    ASSERT_NE(list.Find("-- VOLUME I --"), nullptr);
    ASSERT_NE(list.Find("-- VOLUME II --"), nullptr);
    EXPECT_EQ(list.Find("-- VOLUME II --")->GetComponentInChildren<engine::ui::Text>()->GetText(), "Undertow");
    EXPECT_FALSE(list.Find("VolumeTitle")->ActiveSelf()) << "the templates stay hidden";
    // The catalogue lists six episodes. The unreleased sixth still has a card, and nothing follows
    // it.
    EXPECT_EQ(Card(7), nullptr);

    const std::vector<State> expected = {State::Playable, State::Locked, State::Locked,
                                         State::Locked,   State::Locked, State::Unreleased};
    for (int episode = 1; episode <= 6; ++episode) {
        SCOPED_TRACE(episode);
        EpisodePreview* card = Card(episode);
        // The card is dereferenced all through the rest of the loop, so a missing one has to end
        // the test here.
        ASSERT_NE(card, nullptr);
        const State state = expected[episode - 1];
        EXPECT_EQ(card->GetState(), state);
        EXPECT_EQ(card->episodeID, episode);
        // The three content blocks exclude one another: for each state here exactly one of them
        // shows. The two titles below work the same way, except that an unreleased card shows
        // neither and puts its name in titleUnreleased.
        EXPECT_EQ(Shows(card->playableContent), state == State::Playable);
        EXPECT_EQ(Shows(card->notPlayableContent), state == State::Locked);
        EXPECT_EQ(Shows(card->contentUnreleased), state == State::Unreleased);
        EXPECT_EQ(Shows(card->title), state == State::Playable);
        EXPECT_EQ(Shows(card->titleLocked), state == State::Locked);
        EXPECT_FALSE(Shows(card->playableContentTickets)) << "the first episode needs no ticket";
        EXPECT_EQ(card->button->IsInteractable(), state == State::Playable);
        EXPECT_EQ(card->number->GetText(), "Episode " + std::to_string(episode));
    }
    // Only the playable card gives its own blurb here; the locked and unreleased ones replace it
    // with a general message, though the unreleased one still tells its name.
    EXPECT_EQ(Card(1)->resume->GetText(), "You arrive");
    EXPECT_EQ(Card(2)->resume->GetText(), App::T("episodeLockedInfo"));
    EXPECT_EQ(Card(6)->resume->GetText(), App::T("episodeUnreleasedInfo"));
    EXPECT_EQ(Card(6)->titleUnreleased->GetText(), "High Tide");

    // The handle leads to the same book the page writes to, so taps can be read from it. The 4 is
    // a marker that no tap below would write: if it is still there, nothing was written.
    const LibraryData::BookPtr book = catalogue.GetBook("sunvara_6");
    book->currentEpisode = 4;
    Card(2)->button->Click();
    EXPECT_EQ(book->currentEpisode, 4) << "a locked card does nothing";
    Card(1)->button->Click();
    EXPECT_EQ(book->currentEpisode, 1) << "the tapped episode is the one put forward";
    // The marker goes back in, so that the 0 below must come from the play button. A player who
    // has not started stands at 0, whereas the first card put forward its own number, 1.
    book->currentEpisode = 4;
    page->PlayButton();
    EXPECT_EQ(book->currentEpisode, 0) << "the play button puts the player's episode forward";
}

// Works on a single card made from the template, without the page around it. The sixth argument of
// Init marks the episode as completed: false gives Playable below and true gives Completed.
TEST_F(BookPreviewTest, APlayableCardShowsTheTicketBadgeWhileItsEpisodeIsAboveTheUnlockedMark) {
    App::SetBook("sunvara_6");
    EpisodePreview& card = *assets.LoadTemplate("ui/EpisodeCard")->Instantiate().GetComponent<EpisodePreview>();
    int taps = 0;
    const auto play = [&] { ++taps; };
    const struct {
        int mark;
        // The card is episode 4, and the badge shows while 4 is greater than the mark: 3 still
        // shows it, 4 no longer does.
        bool badge;
    } cases[] = {{1, true}, {3, true}, {4, false}, {6, false}};
    // The same card is set up again for every mark, so going from 3 to 4 also checks that Init
    // takes down a badge it had put up.
    for (const auto& c : cases) {
        game.TicketEpisodesSet("sunvara_6", c.mark);
        card.Init("sunvara_6", {"Morning", "Coffee"}, 4, 0, play, false, false);
        EXPECT_EQ(card.GetState(), State::Playable);
        EXPECT_EQ(Shows(card.playableContentTickets), c.badge) << "mark " << c.mark;
    }
    // Init has run four times with this callback by now. One tap must still count once, so each
    // Init has to replace the earlier listener and not add to it.
    card.button->Click();
    EXPECT_EQ(taps, 1);

    card.Init("sunvara_6", {"Morning", "Coffee"}, 4, 0, play, true, false);
    EXPECT_EQ(card.GetState(), State::Completed);
    EXPECT_EQ(card.resume->GetText(), "Coffee") << "a completed episode keeps its blurb";
    EXPECT_FALSE(Shows(card.playableContentTickets));
    card.button->Click();
    EXPECT_EQ(taps, 1) << "a completed episode is not played from its card";
    // No time has passed since the last Init, so the group is read at its starting offset of 100;
    // 0.3 seconds later it rests at 0.
    EXPECT_NEAR(card.groupAnim->GetTransform().AnchoredPosition().x, 100, 1) << "the card starts its slide";
    Seconds(0.3);
    EXPECT_NEAR(card.groupAnim->GetTransform().AnchoredPosition().x, 0, 1);
}

TEST_F(BookPreviewTest, TheCardsOfABookAreKeptUntilAnotherBookOrARestart) {
    Show("sunvara_6");
    // A Ref turns false when its object is destroyed, so it can be asked later whether the card is
    // gone, where a plain pointer would dangle.
    const engine::Ref<EpisodePreview> first = Card(1);
    ASSERT_TRUE(first);
    // Building the list the first time may log the same message, so the log is emptied to let the
    // check below cover the second Show alone.
    lines->clear();
    Show("sunvara_6");
    EXPECT_EQ(Card(1), first.Get()) << "the same book shows the same cards";
    EXPECT_FALSE(Logged("Create UI Episodes cache"));
    EXPECT_FALSE(page->Opening);

    Show("sunvara_4");
    EXPECT_TRUE(Logged("Another Book View cache. Force Reset"));
    EXPECT_FALSE(first) << "another book's cards go";
    // This book has two episodes; a third card could only be left over from the six of the book
    // before.
    EXPECT_EQ(Card(3), nullptr);
    ASSERT_NE(Card(2), nullptr);
    EXPECT_EQ(Card(2)->GetState(), State::Locked);
    EXPECT_EQ(page->volumesDropdown->Options(), std::vector<std::string>{"Harvest"});

    // A restart while the list is still being built ends the opening with it.
    page->OpenPreview("sunvara_6");
    // Two frames start the building without finishing it. The assertion after it makes sure that
    // the restart really lands in the middle; otherwise the steps below would test a list at rest.
    Frames(2);
    ASSERT_TRUE(page->IsCaching);
    page->Opening = true;
    PopupNarrativeReset::OnReset().Raise();
    // Read with no frame in between: the flag must be down by the time Raise returns.
    EXPECT_FALSE(page->Opening);
    Show("sunvara_4");

    // The second restart meets a finished list. Here the old cards are looked for one frame after
    // the event, and the Show at the end proves that the list can be built again from the kept
    // template.
    const engine::Ref<EpisodePreview> kept = Card(1);
    PopupNarrativeReset::OnReset().Raise();
    Frames(1);
    EXPECT_TRUE(Logged("UPDATE BOOK PREVIEW STATUS"));
    EXPECT_FALSE(kept) << "a restart rebuilds the list";
    EXPECT_TRUE(page->episodeTemplate) << "but keeps the templates";
    Show("sunvara_4");
    EXPECT_NE(Card(1), nullptr);
}

TEST_F(BookPreviewTest, TheVolumeCoverFollowsTheListAndMarksVolumesNotReached) {
    Show("sunvara_6");
    EXPECT_EQ(page->CoverOnShow(), 0);
    EXPECT_EQ(page->CoverBook(), "sunvara_6");
    EXPECT_EQ(page->currentVolume, 0);
    // One position for each volume, growing down the list, which is what lets a scroll offset be
    // turned into a volume.
    ASSERT_EQ(page->VolumePositions().size(), 2u);
    EXPECT_LT(page->VolumePositions()[0], page->VolumePositions()[1]);

    // The order matters: choosing a volume moves the list, the first wait lets it arrive,
    // CheckScroll then takes the volume from where the list stands, and the second wait covers the
    // fade of the cover.
    page->volumesDropdown->SetValue(1);
    Seconds(0.5);
    page->CheckScroll(0);
    Seconds(1);
    EXPECT_EQ(page->currentVolume, 1);
    // -1 stands for the not-reached cover. A new player's highest volume is 0, and this one is 1.
    EXPECT_EQ(page->CoverOnShow(), -1) << "the second volume is beyond a new player's episode";
    EXPECT_NEAR(page->cover->Alpha(), 1, 1e-3) << "the cover faded back in";

    // The way back starts from the page instead of the dropdown, so the dropdown has to follow the
    // move.
    page->MoveToVolume(0, 0);
    page->CheckScroll(0);
    Seconds(1);
    EXPECT_EQ(page->volumesDropdown->Value(), 0);
    EXPECT_EQ(page->CoverOnShow(), 0);

    Show("sunvara_9");
    EXPECT_FALSE(page->Opening) << "a book without volumes opens all the same";
    EXPECT_EQ(page->CoverBook(), "sunvara_9");
    EXPECT_FALSE(page->IsCaching);
}

// Volumes count from 0, and the first one ends at episode 3, so 3 gives 0 and 4 gives 1. Episode 7
// is past the sixth and gives 2, one above the last volume's index, so no volume compares as
// beyond the player. A book without volumes gives 0.
TEST(VolumeCoverTest, PastTheLastEpisodeEveryVolumeCountsAsReached) {
    LibraryData library;
    library.Load(CATALOGUE);
    const LibraryData::Book& book = *library.GetBook("sunvara_6");
    EXPECT_EQ(BookPreviewCanvasUI::GetMaxVolumeAvailable(book, 0), 0);
    EXPECT_EQ(BookPreviewCanvasUI::GetMaxVolumeAvailable(book, 3), 0);
    EXPECT_EQ(BookPreviewCanvasUI::GetMaxVolumeAvailable(book, 4), 1);
    EXPECT_EQ(BookPreviewCanvasUI::GetMaxVolumeAvailable(book, 7), 2);
    EXPECT_EQ(BookPreviewCanvasUI::GetMaxVolumeAvailable(*library.GetBook("sunvara_9"), 1), 0);
}

TEST_F(BookPreviewTest, AnUnknownBookChangesNothingAndLeavesThePreviewFree) {
    // Known values are set first, so that a change made by the failed openings would show.
    App::SetBook("sunvara_6");
    game.SetBookLast("sunvara_6");
    // The plus turns each lambda into a plain function pointer; without it the three would have
    // different types and could not share one list. Each one enters the opening at a different
    // call, all on the same page, so a flag left up by one would be seen in the next.
    for (const auto& open : {+[](BookPreviewCanvasUI& p) { p.Open("sunvara_99"); },
                             +[](BookPreviewCanvasUI& p) { p.PrepareOpen("sunvara_99"); },
                             +[](BookPreviewCanvasUI& p) { p.OpenPreview("sunvara_99"); }}) {
        open(*page);
        Seconds(0.5);
        EXPECT_FALSE(page->Opening);
        EXPECT_EQ(page->currentBook, nullptr);
        EXPECT_EQ(App::Book(), "sunvara_6");
        EXPECT_EQ(game.BookLast(), "sunvara_6");
        EXPECT_FALSE(page->GetObject().ActiveSelf());
    }
    EXPECT_TRUE(Logged("sunvara_99"));
}

TEST_F(BookPreviewTest, ABookToDownloadWithoutADownloaderReportsTheNetwork) {
    // Open is called directly because the preview does not come up here. The book is still made
    // the current one before the download fails.
    page->Open("sunvara_7");
    EXPECT_TRUE(Logged("NEEDS DOWNLOAD"));
    EXPECT_TRUE(Logged("NOT FOUND DOWNLOADER!"));
    EXPECT_FALSE(page->Opening) << "the footer and the back key are free again";
    EXPECT_EQ(App::Book(), "sunvara_7");
    Seconds(1);
    EXPECT_EQ(PopupManager::FrontPopupName().value_or(""), "PopupInfo");

    // The flag is raised by hand to stand for an opening under way; Open must then leave the
    // current book as it was.
    page->Opening = true;
    page->Open("sunvara_6");
    EXPECT_EQ(App::Book(), "sunvara_7") << "a preview already opening takes no other";
}

TEST_F(BookPreviewTest, TheFooterSwitchesPagesAndHomeClosesThePreview) {
    Show("sunvara_6");
    const auto seasonShown = [this] { return Shows(page->seasonRoot) && Shows(page->hideOnDisplayPage.front()); };
    ASSERT_TRUE(seasonShown());

    // No time passes between the switch and the first reading, so the page is seen at its starting
    // offset of 2048, and at 0 half a second later.
    page->OnClickFooter("inbox");
    page->AnimateRoot("inbox");
    EXPECT_TRUE(Shows(page->questsPage));
    EXPECT_FALSE(Shows(page->seasonRoot));
    EXPECT_NEAR(page->iboxPageRoot->GetTransform().AnchoredPosition().x, 2048, 1);
    Seconds(0.5);
    EXPECT_NEAR(page->iboxPageRoot->GetTransform().AnchoredPosition().x, 0, 1) << "the page slid in";

    page->OnClickFooter("store");
    EXPECT_TRUE(page->IsStorePageOpen());
    EXPECT_FALSE(Shows(page->questsPage));

    page->OnOpenCharacters();
    EXPECT_TRUE(page->IsCharacterPageOpen());
    EXPECT_FALSE(Shows(page->hideOnDisplayPage.front()));
    // With the cast open, Close goes back one step and leaves the preview up; the home button
    // further down closes the preview itself.
    page->Close();
    EXPECT_FALSE(page->IsCharacterPageOpen()) << "closing the cast goes back to the season";
    EXPECT_TRUE(seasonShown());
    EXPECT_FALSE(page->IsStorePageOpen());

    page->AnimateRoot("nowhere");
    EXPECT_TRUE(Logged("ITEM TO MOVE NOT FOUND nowhere"));
    page->OnClickFooter("elsewhere");
    EXPECT_TRUE(Logged("CLICK ON:elsewhere"));

    page->OnClickFooter("home");
    // Closing stays up for the length of the slide. A second Close in that time only logs that it
    // waits, and the flag must drop at the end so that the preview can be opened again.
    EXPECT_TRUE(page->Closing);
    page->Close();
    EXPECT_TRUE(Logged("Wait Close..."));
    Seconds(0.5);
    EXPECT_FALSE(page->GetObject().ActiveSelf());
    EXPECT_FALSE(page->Closing);

    Show("sunvara_6");
    page->OnOpenCharacters();
    EXPECT_NEAR(page->charactersPageRoot->GetTransform().AnchoredPosition().x, 0, 1)
        << "the cast page comes back on the screen after a close slid it away";
}

TEST_F(BookPreviewTest, AWardrobeThatCannotOpenGivesThePageBack) {
    Show("sunvara_6");
    // No player exists for the book here, so the wardrobe fails after the page has begun to give
    // way; page, cards and screen must all come back.
    page->OnOpenCloset();
    EXPECT_TRUE(Logged("Not found Player for book sunvara_6"));
    Seconds(1);
    EXPECT_EQ(TransitionFX::Find(), nullptr) << "the fade does not stay over the game";
    EXPECT_TRUE(Shows(page->hideOnDisplayPage.front()));
    EXPECT_TRUE(Shows(page->seasonRoot));
    EXPECT_NE(Card(1), nullptr);

    // The wardrobe's part is now played by hand: an empty object stands for its screen, and the
    // page's two callbacks are called as if it had loaded and then returned.
    const engine::Ref<engine::Object> closet = &engine::Object::Create("Closet");
    page->OnClosetLoaded();
    Seconds(0.5);
    EXPECT_FALSE(page->GetObject().ActiveSelf()) << "the wardrobe covers the home";
    // A return without a screen must be accepted too, and must not hinder the real one that
    // follows.
    page->OnClosetReturn(nullptr);
    page->OnClosetReturn(closet.Get());
    Frames(1);
    EXPECT_FALSE(closet) << "the wardrobe's screen goes";
    EXPECT_FALSE(page->Opening);
    EXPECT_FALSE(page->Closing);

    // The application's book and the page's now differ. The application's wins: the mismatch is
    // logged and the page moves over to sunvara_4. The log is emptied first because the failed
    // opening above may have left the message that must be absent.
    App::SetBook("sunvara_4");
    lines->clear();
    page->OnOpenCloset();
    EXPECT_TRUE(Logged("Wrong set book to open Closet: sunvara_6 != sunvara_4"));
    EXPECT_FALSE(Logged("Unable to open the wardrobe"));
    EXPECT_EQ(page->currentBook->key, "sunvara_4");
}

TEST_F(BookPreviewTest, TheRestartButtonNeedsABook) {
    // The page is switched on without opening a book, so currentBook is still null when the button
    // is tapped.
    page->GetObject().SetActive(true);
    Frames(1);
    page->resetButton->GetObject().SetActive(true);
    page->resetButton->Click();
    EXPECT_TRUE(Logged("Hay algún problema con currentBook"));
    Show("sunvara_6");
    // Shown by hand again, since Show hides the button for a book at its first episode.
    page->resetButton->GetObject().SetActive(true);
    page->resetButton->Click();
    EXPECT_TRUE(Logged("CLICK RESET ON BOOK:sunvara_6"));
}

TEST_F(BookPreviewTest, ALevelButtonHandsItsLevelOnAndTheLogoPopsInAndOut) {
    engine::Object& object = engine::Object::Create("Level");
    auto& level = object.AddComponent<LevelButton>();
    level.button = &object.AddComponent<engine::ui::Button>();
    level.label = &engine::Object::Create("Label", &object).AddComponent<engine::ui::Text>();
    level.ButtonPlayNarrative = &engine::Object::Create("Story", &object);
    int heard = 0;
    // The last argument decides whether the button can be tapped: with false the callback must
    // stay silent, and the second Configure brings the same button to life with its new level.
    level.Configure(
        7, [&](int value) { heard = value; }, false);
    EXPECT_EQ(level.label->GetText(), "Level 7");
    EXPECT_FALSE(level.ButtonPlayNarrative->ActiveSelf());
    level.button->Click();
    EXPECT_EQ(heard, 0) << "not interactable";
    level.Configure(
        8, [&](int value) { heard = value; }, true);
    level.button->Click();
    EXPECT_EQ(heard, 8);

    engine::Object& logoObject = engine::Object::Create("Logo");
    auto& logo = logoObject.AddComponent<BookLogoGameUI>();
    logo.bookLogo = &logoObject.AddComponent<engine::ui::Image>();
    // One frame lets the logo start, at scale 0. It has grown to logoSize 1.2 seconds later and is
    // back at 0 after another 2.7, about 3.9 seconds in all.
    Frames(1);
    EXPECT_NEAR(logoObject.GetTransform().LocalScale().x, 0, 1e-3);
    Seconds(1.2);
    EXPECT_NEAR(logoObject.GetTransform().LocalScale().x, logo.logoSize, 1e-3);
    Seconds(2.7);
    EXPECT_NEAR(logoObject.GetTransform().LocalScale().x, 0, 1e-3);
}

}  // namespace
}  // namespace core::testing
