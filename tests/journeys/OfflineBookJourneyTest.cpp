// A book fetched once and played again, after a relaunch, with the network off: the launch loads only the default
// book, so the other book's page and its play button must take its package from the device's cache before the
// story opens, and the episode then plays without an error.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/CoreEvent.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tests/journeys/HomeTaps.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_5";

class OfflineBookJourney : public Journey {
protected:
    // Opens the book's page from home, as a tap on its tile does.
    void OpenBook() {
        core::RunnerLibrary* runner = core::RunnerLibrary::GetInstance();
        ASSERT_NE(runner, nullptr);
        runner->OnClick(core::CoreEvent{"clickBook", std::string(BOOK), {}});
        ASSERT_TRUE(Until([] { return PreviewShows(BOOK); }, 300)) << Run("screen").Dump();
        Run("wait 1.5");
    }
};

TEST_F(OfflineBookJourney, ABookFetchedOncePlaysFromTheCacheWithTheNetworkOff) {
    std::vector<std::string> failures;
    base::Log::ScopedSink sink([&failures](base::Log::Level level, std::string_view line) {
        if (level == base::Log::Level::Error && base::Contains(line, "Unable to play the episode")) {
            failures.emplace_back(line);
        }
    });
    LaunchHomeAfterTheFirstEpisode();
    OpenBook();
    Kill();

    Launch();
    Arrive("2_MyLibrary");
    Run("wait 2");
    Run("network off");
    const core::LibraryData::BookPtr book = core::App::Library()->GetBook(BOOK);
    ASSERT_TRUE(book);
    ASSERT_TRUE(book->CheckRequireDownload()) << "the launch loads the default book's package only";
    OpenBook();
    EXPECT_FALSE(book->CheckRequireDownload()) << "the page took the package from the cache";
    ASSERT_TRUE(TapPlay(*session, windowSize));
    ASSERT_TRUE(UntilEpisode(*session)) << Scene() << " " << Run("screen").Dump();
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.bookKey, BOOK);
    EXPECT_EQ(core::NarrativeCanvas::sharedParams.episodeID, 1);
    Run("wait 2");
    EXPECT_EQ(Scene(), "6_Narrative") << "the episode stays open";
    EXPECT_EQ(failures, std::vector<std::string>());
}

}  // namespace
}  // namespace journeys::testing
