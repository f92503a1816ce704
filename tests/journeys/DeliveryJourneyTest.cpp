// Launches that fetch the game's content from the backend: the first, which downloads the default book behind the
// bar and saves; the second, which fetches nothing but the manifest; a book package the backend refuses, holds or
// garbles; and no backend at all.
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "server/Folders.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOT_FILE = "/content/sunvara-production-content/boot_Android.json";

// The built package set's address below the backend, as the boot file names it ("/content/72d29e8c").
std::string PackageSet() {
    const auto boot = base::ReadFile(server::DefaultContentFolder() / "sunvara-production-content/boot_Android.json");
    const std::string url = boot ? base::Json::Parse(*boot).GetString("URL") : std::string();
    const std::string_view prefix = "{BACKEND}";
    return url.starts_with(prefix) ? url.substr(prefix.size()) : url;
}

const std::string MANIFEST = PackageSet() + "/StandaloneLinux/StandaloneLinux";
const std::string BOOK_PACKAGE = PackageSet() + "/StandaloneLinux/game/sunvara_6";
constexpr std::string_view RETRY_TITLE = "Content download";

std::string Status(const base::Json& profile, std::string_view key) {
    const base::Json* status = profile.Find("status");
    return status != nullptr ? status->GetString(key) : std::string();
}

std::string Stamp(const base::Json& profile) {
    const base::Json* progress = profile.Find("progress");
    return progress != nullptr ? progress->GetString("timestamp") : std::string();
}

class DeliveryJourney : public Journey {
protected:
    // Steps until the retry popup shows; a held package fails only once the downloader has seen it stuck long
    // enough, which is longer than one until waits.
    void UntilTheRetryPopup() {
        for (int tries = 0; tries < 12 && !Shows(RETRY_TITLE); ++tries) {
            session->Execute("until " + std::string(RETRY_TITLE));
        }
        ASSERT_TRUE(Shows(RETRY_TITLE));
        EXPECT_TRUE(Shows("Please check your internet connection and try again."));
        EXPECT_EQ(Scene(), "1_Launch");
    }
};

TEST_F(DeliveryJourney, AFirstLaunchDownloadsTheDefaultBookBehindTheBarAndSaves) {
    Launch();
    Run("wait 0.5");
    Shot("launch");
    Run("until Downloading");
    Shot("download");
    Run("until 6_Narrative");
    EXPECT_EQ(Scene(), "6_Narrative");
    EXPECT_EQ(NewContentRequests()[BOOK_PACKAGE], 1) << "the book is not built in";
    Run("wait 2");
    Shot("arrived");

    const base::Json disk = DiskProfile("phone");
    EXPECT_EQ(Status(disk, "gamesplayed"), "1");
    EXPECT_EQ(Status(disk, "lastbook"), "sunvara_6");
    const base::Json cloud = CloudNode("phone");
    EXPECT_EQ(Status(cloud, "gamesplayed"), "1");
    EXPECT_EQ(Stamp(cloud), Stamp(disk)) << "the cloud holds the save the device made";
}

TEST_F(DeliveryJourney, ASecondLaunchFetchesNoPackageButTheManifest) {
    Launch();
    Run("until 6_Narrative");
    Quit();
    NewContentRequests();

    Launch();
    Run("until 6_Narrative");
    Shot("second");
    Run("wait 1");
    const std::map<std::string, int> fetched = NewContentRequests();
    EXPECT_TRUE(fetched.contains(MANIFEST));
    for (const auto& [path, count] : fetched) {
        EXPECT_TRUE(path == MANIFEST || path == BOOT_FILE) << path << " fetched again";
    }
}

TEST_F(DeliveryJourney, AnUnavailableHeldOrGarbledBookEndsAtTheRetryPopupAndTheRetryWorks) {
    struct Case {
        server::Fault fault;
        std::string_view device;
    };
    // A held request costs the driver its patience once before the steps go on without it.
    requestPatienceMilliseconds = 1000;
    for (const Case fault : {Case{server::Fault::Unavailable, "unavailable"}, Case{server::Fault::Stall, "held"},
                             Case{server::Fault::Corrupt, "garbled"}}) {
        SCOPED_TRACE(fault.device);
        backend.SetFault(BOOK_PACKAGE, fault.fault);
        Launch(fault.device);
        UntilTheRetryPopup();
        Run("wait 0.5");
        Shot(std::string(fault.device) + "-retry");
        EXPECT_FALSE(Shows("6_Narrative"));

        backend.ClearFaults();
        Run("tap OK");
        Run("until 6_Narrative");
        EXPECT_EQ(Scene(), "6_Narrative");
        Quit();
    }
}

TEST_F(DeliveryJourney, AFirstLaunchWithNoServerEndsAtTheRetryPopup) {
    Launch("phone", "http://127.0.0.1:9");
    UntilTheRetryPopup();
    Run("wait 0.5");
    Shot("retry");
    Run("tap OK");
    Run("wait 1");
    EXPECT_FALSE(Shows(RETRY_TITLE));
    UntilTheRetryPopup();
}

}  // namespace
}  // namespace journeys::testing
