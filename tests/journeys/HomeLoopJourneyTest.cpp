// The loop from one episode to the next, by taps through the real game: an episode ends at home on its book's
// preview, whose play button pays a ticket for the next one; a player out of tickets waits for the clock to refill
// them; a book not on the device downloads from the content server when its tile is tapped and then plays; a paid
// volume restart plays the volume again and its episode counts once finished, and an episode restart plays that
// episode again. Each journey runs on a narrow, a common and a squarer phone, and a picture of each screen it passes
// goes to build/journeys/home-loop.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryBookUI.h"
#include "home/shelves/LibraryFooterUI.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/HomeTaps.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view DOWNLOADED_BOOK = "sunvara_4";
constexpr std::string_view HOME = core::Constants::SCENE_LIBRARY;

using engine::testing::Shape;
using engine::testing::SHAPES;

class HomeLoopJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    HomeLoopJourney() {
        windowSize = GetParam().size;
        std::filesystem::create_directories(Pictures());
    }

    static std::filesystem::path Pictures() { return std::filesystem::path(JOURNEY_SHOTS) / "home-loop"; }
    // A picture of the frame, named after the journey, the moment and the screen's shape.
    void Picture(std::string_view name) {
        const std::string file = base::Format("{0}-{1}.png", name, GetParam().name);
        ASSERT_TRUE(Run("shot " + (Pictures() / file).string()).GetBool("ok"));
    }

    void PlayToTheEnd() {
        ASSERT_TRUE(PlayEpisodeThrough(*session, windowSize))
            << "the story stands still: " << Run("screen")["texts"].Dump();
    }
    void TapObject(const engine::Object& object) {
        ASSERT_TRUE(journeys::testing::TapObject(*session, windowSize, object)) << object.Name();
    }

    // Waits for the home scene and the preview of that book, and for its entrance to settle. After the end of an
    // episode's ad the home opens on its page instead, whose resume card leads to the preview.
    void UntilPreviewOf(std::string_view book, int episode) {
        Run("until " + std::string(HOME));
        for (int step = 0; step < 40 && !PreviewShows(book); ++step) {
            Run("wait 0.1");
        }
        if (!PreviewShows(book)) {
            Run("wait 1");
            Picture("home-after-episode-" + std::to_string(episode));
            ASSERT_EQ(Popup(), std::nullopt) << "nothing stands over the resume card";
            EXPECT_EQ(LivesPill(), std::to_string(Profile().Tickets()));
            const core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
            ASSERT_TRUE(runner != nullptr && runner->resumeButton &&
                        runner->resumeButton->GetObject().ActiveInHierarchy())
                << "the resume card shows";
            TapObject(runner->resumeButton->GetObject());
        }
        for (int step = 0; step < 200 && !PreviewShows(book); ++step) {
            Run("wait 0.1");
        }
        const core::BookPreviewCanvasUI* preview = BookPreview();
        ASSERT_TRUE(PreviewShows(book)) << "the preview of " << book << " opens; in " << Scene() << " the preview "
                                        << (preview == nullptr ? std::string("is missing")
                                                               : base::Format("shows {0}, opening {1}, building {2}",
                                                                              core::BookPreviewCanvasUI::book,
                                                                              preview->Opening, preview->IsCaching))
                                        << " " << Run("screen").Dump();
        Run("wait 1.5");
        EXPECT_EQ(core::RunnerLibrary::GetInstance()->FooterUI()->CurrentSelected(), "season")
            << "the footer follows the page";
    }
    // The story scene opens on that episode of that book.
    void UntilEpisode(std::string_view book, int episode) {
        ASSERT_TRUE(journeys::testing::UntilEpisode(*session));
        EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookKey, book);
        EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, episode);
    }
    // What the ticket counter in the home page's bar says.
    std::string LivesPill() {
        const base::Json screen = Run("screen");
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("name") == "Lives") {
                return button.GetString("text");
            }
        }
        return "-";
    }
    void TapPlay() { ASSERT_TRUE(journeys::testing::TapPlay(*session, windowSize)); }

    // Brings the home page's tile of that book into view, dragging the page as a player does, and taps it.
    void TapShelfTile(std::string_view book) {
        const core::LibraryBookUI* tile = nullptr;
        for (const core::LibraryBookUI* shown : core::RunnerLibrary::GetInstance()
                                                    ->verticalGroup->GetObject()
                                                    .GetComponentsInChildren<core::LibraryBookUI>()) {
            tile = shown->BookKey() == book ? shown : tile;
        }
        ASSERT_NE(tile, nullptr) << "a shelf holds " << book;
        const auto height = static_cast<float>(windowSize.height);
        for (int drag = 0; drag < 12; ++drag) {
            const float y = PixelOf(tile->GetObject(), windowSize).y;
            if (y > height / 5 && y < height * 0.75f) {
                break;
            }
            // A quick drag flings the page on well past the finger: short ones, then.
            const float step = std::clamp(height / 2 - y, -height * 0.08f, height * 0.08f);
            Run(base::Format("drag 200 {0} 200 {1}", std::lround(height / 2), std::lround(height / 2 + step)));
            Run("wait 1.5");
        }
        Picture("home-shelves");
        TapObject(tile->GetObject());
    }
    void PlayFirstEpisode() {
        Launch();
        UntilEpisode(BOOK, 1);
        PlayToTheEnd();
        NameTheHeroine();
        UntilPreviewOf(BOOK, 1);
    }

    // The avatar's creation, which names the heroine after the first episode, is not built yet; without a name
    // the home would send the book back to its first episode.
    static void NameTheHeroine() {
        Profile().PlayerNameSet(BOOK, "Alex");
        Profile().Save(true, true);
    }
};

std::string ShortEpisode(std::string_view season, int episode, std::string_view line) {
    return base::Format("=== S{0}_E{1:000}\n@ scene DAYWEAR terrace_day In\n{2}\nMe: And on we go.\n", season, episode,
                        line);
}

TEST_P(HomeLoopJourney, AnEpisodeEndsOnThePreviewWhoseTicketsOpenTheNextAndTheClockRefillsThem) {
    WriteEpisode(BOOK, "06", 4, ShortEpisode("06", 4, "The fourth morning smells of rain."));
    WriteEpisode(BOOK, "06", 5, ShortEpisode("06", 5, "The regatta flags go up at dawn."));
    Launch();
    UntilEpisode(BOOK, 1);
    PlayToTheEnd();
    NameTheHeroine();
    UntilPreviewOf(BOOK, 1);
    Picture("preview-after-episode-1");
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 2);
    // The footer's home tab leads back to the page, whose resume card opens the preview again.
    Run("tap HomeTab");
    Run("wait 1.5");
    EXPECT_FALSE(PreviewShows(BOOK));
    Picture("home-page");
    EXPECT_EQ(LivesPill(), std::to_string(core::Config::TicketsMaxAmount()));
    Run("tap ResumePlay");
    for (int step = 0; step < 50 && !PreviewShows(BOOK); ++step) {
        Run("wait 0.1");
    }
    EXPECT_TRUE(PreviewShows(BOOK));
    Run("wait 1");
    const int maximum = core::Config::TicketsMaxAmount();
    EXPECT_EQ(Profile().Tickets(), maximum);

    // Each next episode costs a ticket the first time; the mark of paid episodes follows.
    for (int episode = 2; episode <= 3; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const int tickets = Profile().Tickets();
        TapPlay();
        UntilEpisode(BOOK, episode);
        EXPECT_EQ(Profile().Tickets(), tickets - 1);
        EXPECT_EQ(Profile().TicketEpisodesGet(BOOK), episode);
        PlayToTheEnd();
        UntilPreviewOf(BOOK, episode);
        EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), episode + 1);
        Picture("preview-after-episode-" + std::to_string(episode));
    }

    // Out of tickets: the play button asks, and nothing opens.
    ASSERT_EQ(Profile().Tickets(), 0);
    TapPlay();
    Run("wait 1");
    Picture("out-of-tickets");
    EXPECT_EQ(Popup(), "PopupQuestion");
    EXPECT_EQ(AnalyticsEvents().back().GetString("name"), "be_out_of_tickets");
    Run("tap No");
    Run("wait 1");
    EXPECT_EQ(Popup(), std::nullopt);
    EXPECT_TRUE(PreviewShows(BOOK));
    EXPECT_EQ(Profile().TicketEpisodesGet(BOOK), 3);

    // The clock brings one ticket back for each recovery interval; the counter in the home page's bar shows it.
    Run(base::Format("clock {0}", core::Config::TicketsMinutesToRecover() * 60 + 5));
    Run("wait 2");
    EXPECT_EQ(Profile().Tickets(), 1);
    Run("tap HomeTab");
    Run("wait 1.5");
    EXPECT_EQ(LivesPill(), "1");
    Picture("ticket-refilled");
    Run("tap ResumePlay");
    for (int step = 0; step < 50 && !PreviewShows(BOOK); ++step) {
        Run("wait 0.1");
    }
    Run("wait 1");
    TapPlay();
    UntilEpisode(BOOK, 4);
    EXPECT_EQ(Profile().Tickets(), 0);
    EXPECT_EQ(Profile().TicketEpisodesGet(BOOK), 4);
    PlayToTheEnd();
    UntilPreviewOf(BOOK, 4);
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 5);
    Picture("preview-after-episode-4");

    // Once more for the last released episode; the next one is not out yet.
    Run(base::Format("clock {0}", core::Config::TicketsMinutesToRecover() * 60));
    Run("wait 2");
    TapPlay();
    UntilEpisode(BOOK, 5);
    EXPECT_EQ(Profile().TicketEpisodesGet(BOOK), 5);
    PlayToTheEnd();
    UntilPreviewOf(BOOK, 5);
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 6);
    Picture("preview-after-the-released-episodes");
    const int tickets = Profile().Tickets();
    TapPlay();
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupInfo");
    EXPECT_TRUE(Shows("isn't out yet"));
    Picture("episode-unreleased");
    EXPECT_EQ(Profile().Tickets(), tickets) << "no ticket for an episode not out";
    EXPECT_EQ(Scene(), HOME);
}

TEST_P(HomeLoopJourney, ABookNotOnTheDeviceDownloadsWhenItsTileIsTappedAndThenPlays) {
    WriteEpisode(DOWNLOADED_BOOK, "04", 1, ShortEpisode("04", 1, "The cypress road ends at a locked gate."));
    WriteEpisode(DOWNLOADED_BOOK, "04", 2, ShortEpisode("04", 2, "The cellar key turns the wrong way."));
    PlayFirstEpisode();
    Run("tap HomeTab");
    Run("wait 1.5");
    const core::LibraryData::BookPtr book = core::App::Library()->GetBook(DOWNLOADED_BOOK);
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->CheckRequireDownload()) << "the book is not on the device yet";
    NewContentRequests();

    TapShelfTile(DOWNLOADED_BOOK);
    Run("wait 0.3");
    Picture("downloading");
    for (int step = 0; step < 300 && !PreviewShows(DOWNLOADED_BOOK); ++step) {
        Run("wait 0.1");
    }
    ASSERT_TRUE(PreviewShows(DOWNLOADED_BOOK)) << Run("screen").Dump();
    Run("wait 1.5");
    Picture("downloaded-preview");
    EXPECT_FALSE(book->CheckRequireDownload());
    const std::map<std::string, int> requests = NewContentRequests();
    EXPECT_TRUE(std::ranges::any_of(requests, [](const auto& request) {
        return base::Contains(request.first, DOWNLOADED_BOOK);
    })) << "the book's package came from the content server";

    const int tickets = Profile().Tickets();
    TapPlay();
    UntilEpisode(DOWNLOADED_BOOK, 1);
    EXPECT_EQ(Profile().Tickets(), tickets) << "a book's first episode is free";
    PlayToTheEnd();
    EXPECT_EQ(Profile().PlayingEpisodeGet(DOWNLOADED_BOOK), 2);
    UntilPreviewOf(DOWNLOADED_BOOK, 1);
    Picture("downloaded-preview-after-episode-1");

    // Its second and last episode costs a ticket; after it the book is finished.
    TapPlay();
    UntilEpisode(DOWNLOADED_BOOK, 2);
    EXPECT_EQ(Profile().Tickets(), tickets - 1);
    PlayToTheEnd();
    // The book's last episode ended with a partner for the heroine: the backend hears the season completed.
    const std::string partner = Profile().Partner(DOWNLOADED_BOOK);
    ASSERT_FALSE(partner.empty()) << "the harvest night paired the heroine";
    EXPECT_TRUE(Until([this, &partner] {
        return std::ranges::any_of(AnalyticsEvents(), [&partner](const base::Json& event) {
            return event.GetString("name") == "season_completed" &&
                   At(event, {"params", "partner_id"}).Dump() == "\"" + partner + "\"";
        });
    }));
    // A finished book's player is offered the book still to be played; later, the preview shows it finished.
    Run("until " + std::string(HOME));
    Run("wait 3");
    EXPECT_EQ(Popup(), "PopupPromoteNextSeason");
    EXPECT_TRUE(Shows("Villa Sunvara: Tides"));
    Picture("next-season-offered");
    Run("tap Later");
    Run("wait 1");
    const base::Json declined = AnalyticsEvents().back();
    EXPECT_EQ(declined.GetString("name"), "next_season_prompted");
    EXPECT_EQ(At(declined, {"params", "suggested_next_season"}).Dump(), R"("Villa Sunvara: Tides")");
    EXPECT_EQ(At(declined, {"params", "did_follow_prompt"}).Dump(), R"("no")");
    UntilPreviewOf(DOWNLOADED_BOOK, 2);
    EXPECT_TRUE(core::RunnerLibrary::IsBookFinished(DOWNLOADED_BOOK));
    Picture("downloaded-preview-finished");
}

TEST_P(HomeLoopJourney, PaidRestartsOfAVolumeAndOfAnEpisodePlayThemAgain) {
    PlayFirstEpisode();
    TapPlay();
    UntilEpisode(BOOK, 2);
    PlayToTheEnd();
    UntilPreviewOf(BOOK, 2);
    ASSERT_EQ(Profile().PlayingEpisodeGet(BOOK), 3);

    const int tickets = Profile().Tickets();
    ASSERT_TRUE(BookPreview()->resetButton);
    TapObject(BookPreview()->resetButton->GetObject());
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupNarrativeReset");
    Picture("restart");
    Run("tap Volume");
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupQuestion");
    Picture("restart-volume-asked");
    Run("tap Yes");
    UntilEpisode(BOOK, 1);
    EXPECT_EQ(Profile().Tickets(), tickets - core::Config::RestartVolumeCost());
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 1);
    // The backend hears of the restart and of the tickets it cost, from both streams.
    const std::string cost = std::to_string(core::Config::RestartVolumeCost());
    const auto last = [](const std::vector<base::Json>& events, std::string_view name) {
        const auto found = std::ranges::find_if(events.rbegin(), events.rend(), [name](const base::Json& event) {
            return event.GetString("name") == name;
        });
        return found != events.rend() ? *found : base::Json(nullptr);
    };
    EXPECT_EQ(At(last(AnalyticsEvents(), "restart_volume"), {"params", "ticket_cost"}).Dump(), cost);
    const base::Json spent = last(AttributionEvents(), "spend_tickets");
    EXPECT_EQ(At(spent, {"params", "af_content_type"}).Dump(), R"("restart_volume")");
    EXPECT_EQ(At(spent, {"params", "af_content_id"}).Dump(), R"("1")");
    EXPECT_EQ(At(spent, {"params", "af_price"}).Dump(), "\"" + cost + "\"");

    // The volume's first episode played again counts, and the next one, paid before, opens for free.
    PlayToTheEnd();
    UntilPreviewOf(BOOK, 1);
    EXPECT_EQ(Profile().PlayingEpisodeGet(BOOK), 2);
    Picture("preview-after-restart");
    const int ticketsLeft = Profile().Tickets();
    TapPlay();
    UntilEpisode(BOOK, 2);
    EXPECT_EQ(Profile().Tickets(), ticketsLeft);

    // Once it is played, the episode alone can be played again, for its own price.
    PlayToTheEnd();
    UntilPreviewOf(BOOK, 2);
    if (Profile().Tickets() < core::Config::RestartEpisodeCost()) {
        Run(base::Format("clock {0}",
                         core::Config::TicketsMinutesToRecover() * 60 * core::Config::RestartEpisodeCost()));
        Run("wait 2");
    }
    const int ticketsBefore = Profile().Tickets();
    ASSERT_GE(ticketsBefore, core::Config::RestartEpisodeCost()) << "the clock refilled the tickets";
    TapObject(BookPreview()->resetButton->GetObject());
    Run("wait 1");
    Run("tap Episode");
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupQuestion");
    Run("tap Yes");
    UntilEpisode(BOOK, 2);
    EXPECT_EQ(Profile().Tickets(), ticketsBefore - core::Config::RestartEpisodeCost());
    const std::string episodeCost = std::to_string(core::Config::RestartEpisodeCost());
    EXPECT_EQ(At(last(AnalyticsEvents(), "restart_episode"), {"params", "ticket_cost"}).Dump(), episodeCost);
    const base::Json episodeSpent = last(AttributionEvents(), "spend_tickets");
    EXPECT_EQ(At(episodeSpent, {"params", "af_content_type"}).Dump(), R"("restart_episode")");
    EXPECT_EQ(At(episodeSpent, {"params", "af_content_id"}).Dump(), R"("2")");
    EXPECT_EQ(At(episodeSpent, {"params", "af_price"}).Dump(), "\"" + episodeCost + "\"");
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeLoopJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
