// New content found and taken, by taps, on a narrow, a common and a wide phone: while the player is at home the
// content server publishes a newer package set whose catalogue releases the default book's last episode. Coming
// back to the game soon after finds nothing; coming back once the wait between checks has passed offers it; the
// player accepts, the downloader asks the server afresh for its boot file instead of the one it keeps, fetches only
// what changed, and the home opens again on the new catalogue, whose preview shows the new episode. A picture of
// each screen goes to build/pictures/new-content.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageWriter.h"
#include "engine/scene/Ref.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view BOOT_FILE = "sunvara-production-content/boot_Android.json";
constexpr std::string_view PLATFORM = "StandaloneLinux";
constexpr std::string_view CATALOGUE = "assets/1 sunvara/resources/books/library.json";
constexpr std::string_view NEWER_SET = "5e7a0c13";
constexpr std::string_view OFFER = "New content!";
// The episode the newer catalogue releases, and the blurb it gives it.
constexpr std::string_view NEW_EPISODE = "High Tide";
constexpr std::string_view COMING_SOON = "Coming soon: the storm everyone saw coming.";
constexpr std::string_view RELEASED = "The storm breaks over the bay, and nobody sleeps.";
constexpr std::string_view UNRELEASED = "This episode is on its way";

class HomeNewContentJourney : public PhoneJourney {
protected:
    HomeNewContentJourney() : PhoneJourney("new-content", OwnContent{}) {}

    // The player leaves the game for that long and comes back to it.
    void AwayFor(int seconds) {
        Run("pause");
        Run("clock " + std::to_string(seconds));
        Run("resume");
        Run("wait 6");
    }

    // The package set the served boot file names ("7abcb601"), read from the boot file itself.
    std::string ServedSet() {
        const auto boot = base::ReadFile(contentFolder / BOOT_FILE);
        const std::string url = boot ? base::Json::Parse(*boot).GetString("URL") : std::string();
        return url.substr(url.rfind('/') + 1);
    }
    std::filesystem::path SetFolder(std::string_view set) const { return contentFolder / set / PLATFORM; }

    // Publishes the newer set as the content build would: the served set's packages with a catalogue that releases
    // the default book's last episode, its manifest, and a boot file naming it.
    void PublishNewerSet() {
        const std::string served = ServedSet();
        ASSERT_FALSE(served.empty());
        std::filesystem::create_directories(SetFolder(NEWER_SET).parent_path());
        std::filesystem::copy(
            SetFolder(served), SetFolder(NEWER_SET),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
        const auto library = SetFolder(NEWER_SET) / "game/library";
        std::filesystem::remove(library);
        WriteReleasingCatalogue(SetFolder(served) / "game/library", library);

        std::string error;
        const auto manifestPackage = engine::Package::Open("manifest", SetFolder(served) / PLATFORM, error);
        ASSERT_TRUE(manifestPackage) << error;
        const auto manifest = engine::PackageManifest::Load(*manifestPackage);
        ASSERT_TRUE(manifest);
        engine::PackageManifest newer;
        for (engine::PackageManifest::Entry entry : manifest->Entries()) {
            if (entry.name == "game/library") {
                entry.hash = *engine::ContentHash::OfFile(library);
            }
            newer.Add(entry);
        }
        const auto newerManifest = SetFolder(NEWER_SET) / PLATFORM;
        std::filesystem::remove(newerManifest);
        ASSERT_EQ(engine::WritePackage(newerManifest, {{std::string(engine::PackageManifest::ASSET), newer.ToJson()}}),
                  "");

        base::Json boot = base::Json::Parse(*base::ReadFile(contentFolder / BOOT_FILE));
        const std::string url = boot.GetString("URL");
        boot.Set("URL", url.substr(0, url.rfind('/') + 1) + std::string(NEWER_SET));
        boot.Set("tag", std::string(NEWER_SET));
        ASSERT_TRUE(base::WriteFileAtomic(contentFolder / BOOT_FILE, boot.Dump()));
    }
    static void WriteReleasingCatalogue(const std::filesystem::path& from, const std::filesystem::path& to) {
        std::string error;
        const auto package = engine::Package::Open("game/library", from, error);
        ASSERT_TRUE(package) << error;
        std::vector<engine::PackageEntry> entries;
        for (const std::string& path : package->Files()) {
            std::string bytes = *package->Read(path);
            if (path == CATALOGUE) {
                ASSERT_NE(bytes.find(COMING_SOON), std::string::npos);
                bytes = base::ReplaceAll(bytes, COMING_SOON, RELEASED);
                bytes = base::ReplaceAll(bytes, "\"episodes\": 5,", "\"episodes\": 6,");
            }
            entries.push_back({path, std::move(bytes)});
        }
        ASSERT_EQ(engine::WritePackage(to, entries), "");
    }

    // The content paths asked for since the last call, below the backend's content route.
    std::vector<std::string> Fetched() {
        std::vector<std::string> paths;
        for (const auto& [path, count] : NewContentRequests()) {
            paths.push_back(path.substr(std::string_view("/content/").size()));
        }
        return paths;
    }
    static int ReleasedEpisodes() {
        const auto book = core::App::Library()->GetBook(std::string_view("sunvara_6"));
        return book != nullptr ? book->episodes : -1;
    }
};

TEST_P(HomeNewContentJourney, ANewerPackageSetIsOfferedAfterTheWaitAndTakenTheHomeOpensOnIt) {
    LaunchHomeAfterTheFirstEpisode();
    Run("wait 2");
    ASSERT_EQ(ReleasedEpisodes(), 5);
    Picture("home");

    PublishNewerSet();
    Fetched();
    // Soon after the first home visit, coming back asks nothing: the wait between checks has not passed.
    AwayFor(600);
    EXPECT_FALSE(Shows(OFFER));
    EXPECT_EQ(Fetched(), std::vector<std::string>());

    AwayFor(1200);
    Run("until " + std::string(OFFER));
    Picture("offer");
    EXPECT_EQ(Fetched(), std::vector<std::string>{std::string(BOOT_FILE)}) << "the check reads the boot file only";
    ASSERT_NE(core::RunnerLibrary::GetInstance(), nullptr);
    const engine::Ref<core::RunnerLibrary> before(*core::RunnerLibrary::GetInstance());

    Run("tap OK");
    Picture("download");
    for (int i = 0; i < 60 && before; ++i) {
        Run("wait 0.25");
    }
    ASSERT_FALSE(before) << "the home scene opens again";
    Run("wait 2");
    EXPECT_EQ(Scene(), HOME);
    Picture("home-reloaded");
    const std::string newer = std::string(NEWER_SET) + "/" + std::string(PLATFORM) + "/";
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{newer + std::string(PLATFORM), newer + "game/library", std::string(BOOT_FILE)}))
        << "the boot file asked afresh, the newer manifest and the one package that changed";
    EXPECT_EQ(ReleasedEpisodes(), 6);

    // The book's preview, from the resume card, counts the episode the newer catalogue released and lists it
    // among the episodes to play, no longer as one on its way.
    Run("tap Continue");
    Run("wait 1.5");
    Picture("preview");
    EXPECT_TRUE(Shows("6 of 6 episodes"));
    // The footer's highlight has moved under the season's tab.
    const core::LibraryFooterUI& footer = *core::RunnerLibrary::GetInstance()->footerUI;
    const core::LibraryFooterItem& season = footer.items.at(1);
    ASSERT_EQ(season.key, "season");
    EXPECT_TRUE(footer.selection->ActiveInHierarchy());
    EXPECT_NEAR(footer.selection->GetTransform().WorldPosition().x, season.rcButton->GetTransform().WorldPosition().x,
                1);
    for (int i = 0; i < 6 && !Shows(NEW_EPISODE); ++i) {
        const int height = GetParam().size.height;
        Run("drag 200 " + std::to_string(height * 3 / 4) + " 200 " + std::to_string(height / 4));
        Run("wait 1");
    }
    EXPECT_TRUE(Shows(NEW_EPISODE));
    EXPECT_FALSE(Shows(UNRELEASED));
    Picture("preview-new-episode");
    EXPECT_EQ(Run("screen")["errors"], base::Json::Array());
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeNewContentJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
