/*
 * Runs the downloader on the packages of the real content build, served by a local backend,
 * through a first start, a cached start, damaged deliveries and a missing server. The fixture
 * points the deployment variables at the backend, from which the downloader finds the boot file
 * and then the package set it names. Faults are set on paths below that set's folder, so the boot
 * file stays reachable while packages fail.
 */
#include "core/resources/ResourcesEx.h"
#include "engine/assets/PackageCache.h"
#include "sdk/Services.h"
#include "server/Backend.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

using Error = DownloadManager::Error;

constexpr std::string_view PRODUCTION_BUCKET = "sunvara-production-content";

// The built package set's folder as the backend serves it.
std::string SetPath() {
    // The set's name is the last segment of the boot file's address: an address ending in
    // "/content/abc" gives "/content/abc/" followed by the platform name and a slash.
    return "/content/" + SetOf(std::filesystem::path(SUNVARA_PACKAGES_DIR) / PRODUCTION_BUCKET / "boot_Android.json") +
           "/" + ContentPackageManager::GetPlatformName() + "/";
}

// The game's packages as the content build made them, served by the local backend at the address the deployment
// names as "{BACKEND}/content".
class BackendDeliveryTest : public DeliveryTest {
protected:
    BackendDeliveryTest() {
        std::string error;
        EXPECT_TRUE(backend.Start(error)) << error;
        sdk::GetServices().backendAddress = backend.Address();
        auto& variables = DeploymentAccessor::Current().environment.Variables.items;
        // The base fixture has already added variables for its own server. They must go, or the
        // list would hold two values for the same names.
        variables.clear();
        variables.push_back({"SERVERDATA_URL", "{BACKEND}/content"});
        variables.push_back({"BUNDLES_BUCKET", std::string(PRODUCTION_BUCKET)});
        variables.push_back({"BUNDLES_JSON_FILE", "boot_{PLATFORM}.json"});
        variables.push_back({"BUNDLES_VERSION", "1"});
    }
    ~BackendDeliveryTest() override { backend.Stop(); }

    server::Backend backend{{host.Root() / "backend", SUNVARA_PACKAGES_DIR, host.Root() / "remote", 0}};
};

TEST_F(BackendDeliveryTest, AFirstStartDownloadsAndASecondFetchesNoPackage) {
    RecordingClient first;
    first.needed = {"game/library", "game/popups", "game/banners", "game/sunvara_4"};
    ASSERT_TRUE(Download(first));
    EXPECT_EQ(first.finished, std::vector<Error>{Error::None});
    EXPECT_EQ(first.offers.size(), 1u);
    EXPECT_TRUE(ResourcesEx::LoadText("books/booksdata/sunvara_4/sunvara_4"));
    const std::string set =
        SetOf(std::filesystem::path(SUNVARA_PACKAGES_DIR) / PRODUCTION_BUCKET / "boot_Android.json");
    // Guards the next check: SetOf returns an empty name when the boot file cannot be read, and
    // the version would then be compared with nothing.
    EXPECT_EQ(set.size(), 8u);
    EXPECT_EQ(DownloadManager::BundlesVersion(), " 1_bundles " + set);

    // Everything the second start needs is cached: no offer, even with the package server down.
    backend.SetFault(SetPath() + "game/", server::Fault::Unavailable);
    RecordingClient second;
    second.needed = first.needed;
    ASSERT_TRUE(Download(second));
    EXPECT_EQ(second.finished, std::vector<Error>{Error::None});
    EXPECT_TRUE(second.offers.empty());
}

TEST_F(BackendDeliveryTest, AnUnavailableStalledOrCorruptPackageFailsAndTheRetryWorks) {
    for (const server::Fault fault : {server::Fault::Unavailable, server::Fault::Stall, server::Fault::Corrupt}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // The previous round's retry left good copies in the cache. Without clearing them the
        // faulty package would never be requested.
        engine::PackageCache::OfHost(host).Clear();
        backend.SetFault(SetPath() + "game/sunvara_4", fault);
        RecordingClient failing;
        // A stall ends only after a long time without progress, so polls are stepped one a frame
        // instead of waiting in real time. The result is -1 when the download never ends.
        ASSERT_GT(RunPolls(failing, 2200), 0);
        EXPECT_EQ(failing.finished, std::vector<Error>{Error::UnableToDownload});
        // One bad package fails the whole pass, so the packages that did arrive must not stay
        // registered.
        EXPECT_TRUE(ResourcesEx::bundles().empty());

        backend.ClearFaults();
        RecordingClient retry;
        ASSERT_TRUE(Download(retry));
        EXPECT_EQ(retry.finished, std::vector<Error>{Error::None});
        EXPECT_TRUE(ResourcesEx::LoadText("books/booksdata/sunvara_4/sunvara_4"));
    }
}

TEST_F(BackendDeliveryTest, WithoutAServerAFirstStartFails) {
    // The fixture's destructor stops the backend again, so stopping has to work twice.
    backend.Stop();
    RecordingClient client;
    // True means only that the download ended; the recorded error tells how.
    ASSERT_TRUE(Download(client));
    EXPECT_EQ(client.finished, std::vector<Error>{Error::UnableToDownload});
}

}  // namespace
}  // namespace core::testing
