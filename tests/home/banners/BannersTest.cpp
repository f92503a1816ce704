/*
 * Checks how the banner list is chosen, which banners count as active, and how their pictures are
 * downloaded into the cache. The first fixture fixes the clock and clears the banners' static
 * state around each test. The second adds a content server, a launch runner and a Banners object,
 * then steps frames until the launch is told that the pictures are done. Tests put files on the
 * server or in the cache first, load a remote list, start the download, and then compare cached
 * files with the server's request counts.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Files.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/host/Host.h"
#include "engine/scene/Object.h"
#include "home/banners/Banners.h"
#include "home/banners/BannersUI.h"
#include "tests/core/CoreFixture.h"
#include "tests/home/banners/BannersFixture.h"
#include "tests/support/ContentServer.h"

namespace core::testing {
namespace {

namespace fs = std::filesystem;

// In seconds, like a banner's start and end; the host's clock takes milliseconds, hence the factor
// of 1000. It still fits the 32 bits of those two fields.
constexpr std::int64_t NOW = 1'800'000'000;

class BannersTest : public CoreTest {
protected:
    // The list is static and outlives a test, so it is dropped both before and after; otherwise
    // one test's banners would show up in the next.
    BannersTest() {
        host.SetNow(NOW * 1000);
        Banners::CleanInstance();
    }
    ~BannersTest() override { Banners::CleanInstance(); }

    static std::vector<std::string> ActivePictures() {
        std::vector<std::string> names;
        for (const Banners::Banner& banner : Banners::GetActiveBanners()) names.push_back(banner.img);
        return names;
    }
    // Gives -1 when there is no configuration or it has no list, which keeps that apart from an
    // empty list, 0.
    static int Count() {
        const auto* config = Banners::Config();
        return config != nullptr && config->banners ? static_cast<int>(config->banners->size()) : -1;
    }
};

TEST_F(BannersTest, ARemoteListReplacesTheConfigurationOnlyWhenItHoldsAUsableBanner) {
    AddContent("banners/banners.json", R"({"banners": [{"img": "builtin_a"}, {"img": ""}, null]})");
    struct Case {
        const char* json;
        int kept;  // -1: no configuration
        const char* logged;
    };
    for (const Case& c : {
             Case{R"({"banners": [null, {"img": "a"}, {"img": ""}, {"url": "x"}, {"img": "b"}]})", 2,
                  "--- Banners seems correct, banners found: 2"},
             Case{"null", -1, "--- Banners don't seems correct or they are disabled"},
             Case{R"({"other": 1})", -1, "--- Banners don't seems correct"},
             Case{R"({"banners": [null, {"img": ""}, {"anchor": "store"}]})", -1, "--- Banners don't seems correct"},
             Case{R"({"banners": [{"img": )", -1, "Cannot read banners"},
             Case{"[1, 2]", -1, "Cannot read banners"},
         }) {
        // A usable list goes in first, so -1 proves that a bad one clears it; had it been left in
        // place, the count would be 1. Emptying the log ties the expected line to this case alone.
        Banners::LoadRemote(R"({"banners": [{"img": "earlier"}]})");
        lines->clear();
        Banners::LoadRemote(c.json);
        EXPECT_EQ(Count(), c.kept) << c.json;
        EXPECT_TRUE(Logged(c.logged)) << c.json;
    }
    // Without a usable remote list the built-in one applies, taken as it stands: its entry without a picture
    // stays listed but is never active.
    EXPECT_EQ(ActivePictures(), std::vector<std::string>{"builtin_a"});
    // Must follow the call above: after the last case there was no configuration, and asking for
    // the active banners is what brought the built-in list in. All three entries count, the null
    // and the empty one included.
    EXPECT_EQ(Count(), 3);
}

TEST_F(BannersTest, ABannerIsActiveInsideItsWindowWhenEnabledAndItsPictureStaysInTheCache) {
    struct Case {
        std::string img;
        bool enabled;
        std::int64_t start;
        std::int64_t end;
        bool active;
    };
    // The start is inclusive and the end exclusive: at NOW a banner starting at NOW is active,
    // while one ending at NOW is not. Zero leaves that side open. A name may lie in a subfolder,
    // but not climb out with ".." or be absolute.
    for (const Case& c : {
             Case{"promo", true, 0, 0, true},
             Case{"promo", false, 0, 0, false},
             Case{"promo", true, NOW, 0, true},
             Case{"promo", true, NOW + 1, 0, false},
             Case{"promo", true, 0, NOW, false},
             Case{"promo", true, 0, NOW + 1, true},
             Case{"promo", true, NOW - 10, NOW + 10, true},
             Case{"summer/promo", true, 0, 0, true},
             Case{"", true, 0, 0, false},
             Case{"../../data/savegame", true, 0, 0, false},
             Case{"/etc/passwd", true, 0, 0, false},
         }) {
        Banners::Banner banner{.img = c.img,
                               .enabled = c.enabled,
                               .start = static_cast<std::int32_t>(c.start),
                               .end = static_cast<std::int32_t>(c.end)};
        EXPECT_EQ(Banners::IsActive(banner), c.active) << c.img << " " << c.start << " " << c.end;
    }
}

// The launch's picture download against a content server whose base address has no slash at its end.
class BannersDownloadTest : public BannersTest {
protected:
    BannersDownloadTest() {
        DeploymentAccessor::Current().environment.Variables.items.push_back({"SERVERDATA_URL", server.Url("content")});
        launch = &root.AddComponent<QuietLaunch>();
        // Banners gets an object of its own below the root, so a test can destroy it while the
        // launch runner lives on.
        banners = &engine::Object::Create("Banners", &root).AddComponent<Banners>();
    }
    // The deployment's variables are shared between tests, so the address added by the constructor
    // must not stay behind.
    ~BannersDownloadTest() override { DeploymentAccessor::Current().environment.Variables.items.clear(); }

    // Without bytes a real small picture is served; with them, exactly those bytes under a .png
    // name.
    void Serve(const std::string& name, std::string_view bytes = {}) {
        const fs::path file = served / "content" / "banners" / (name + ".png");
        if (bytes.empty()) {
            WritePicture(file);
        } else {
            ASSERT_TRUE(base::WriteFileAtomic(file, bytes));
        }
    }
    void Start() {
        // Reset before the download starts, because with nothing to fetch the flag is set again
        // before DownloadBanners returns.
        launch->BannersDownloaded = false;
        Banners::DownloadBanners();
    }
    // Steps that much game time at most; whether the launch has been told.
    bool RunFor(double seconds) {
        // Twenty steps of 0.05 make one second: RunFor(30) allows 600 frames, RunFor(0.1) just
        // two.
        for (int frame = 0; frame < seconds * 20 && !launch->BannersDownloaded; ++frame) {
            http.Wait(2);
            Frames(1, 0.05);
        }
        return launch->BannersDownloaded;
    }
    bool Download() {
        Start();
        return RunFor(30);
    }
    int Requests(const std::string& name) const { return server.Requests("content/banners/" + name + ".png"); }
    static bool Cached(const std::string& name) { return fs::exists(Banners::GetDiskPath(name)); }

    // Declared before the server, which is built from this path; members are initialised in this
    // order.
    fs::path served = host.Root() / "served";
    testing_support::ContentServer server{served};
    engine::Object& root = engine::Object::Create("Launch");
    QuietLaunch* launch = nullptr;
    Banners* banners = nullptr;
};

TEST_F(BannersDownloadTest, OnlyMissingPicturesAreFetchedAndOnlyGoodOnesKept) {
    Serve("promo");
    Serve("kept");
    Serve("broken", "<html>not a picture</html>");
    Serve("banner_Velorin");
    WritePicture(Banners::GetDiskPath("kept"));
    // Placed in the cache beforehand, since otherwise its absence later would not show a deletion.
    WritePicture(Banners::GetDiskPath("expired"));
    Banners::LoadRemote(R"({"banners": [
        {"img": "promo"}, {"img": "kept"}, {"img": "broken"}, {"img": "absent"}, {"img": "banner_Velorin"},
        {"img": "expired", "end": 1000}, {"img": "../escaped"}]})");

    ASSERT_TRUE(Download());
    EXPECT_EQ(Banners::GetRemoteAddress("promo"), server.Url("content/banners/promo.png"));
    EXPECT_TRUE(Cached("promo"));
    EXPECT_TRUE(BannersUI::LoadFromDisk(Banners::GetDiskPath("promo")));
    EXPECT_TRUE(Cached("kept"));
    EXPECT_EQ(Requests("kept"), 0) << "a cached picture is not fetched again";
    EXPECT_EQ(Requests("banner_Velorin"), 0) << "a built-in picture is never fetched";
    EXPECT_FALSE(Cached("expired")) << "an inactive banner's picture is deleted";
    EXPECT_FALSE(Cached("broken")) << "a body that is no picture is not kept";
    EXPECT_FALSE(Cached("absent"));
    // One request each for promo, broken and absent, which leaves none for the expired banner or
    // for "../escaped".
    EXPECT_EQ(server.AllRequests(), 3);
    EXPECT_FALSE(fs::exists(host.CacheFolder() / "escaped.png"));

    // The next launch asks again for what failed, and only for that.
    ASSERT_TRUE(Download());
    EXPECT_EQ(Requests("promo"), 1);
    EXPECT_EQ(Requests("broken"), 2);
    EXPECT_EQ(Requests("absent"), 2);
}

TEST_F(BannersDownloadTest, TheLaunchGoesOnWithoutAListPastAStalledRequestAndWithoutTheDownloadsObject) {
    Start();
    EXPECT_TRUE(launch->BannersDownloaded) << "no remote list: nothing to fetch";

    server.SetFault("content/banners/slow", {.times = -1, .stall = true});
    Serve("after");
    Banners::LoadRemote(R"({"banners": [{"img": "slow"}, {"img": "after"}]})");
    Start();
    // The two runs straddle the limit: one second short of it the launch still waits, and three
    // more seconds carry it two past.
    EXPECT_FALSE(RunFor(Banners::STALL_SECONDS - 1));
    ASSERT_TRUE(RunFor(3)) << "a stalled request is abandoned";
    EXPECT_TRUE(Cached("after")) << "and the next picture still comes";
    EXPECT_FALSE(Cached("slow"));

    // The slow picture never reached the cache, so it is requested again and stalls again, which
    // holds the download open while its object is destroyed.
    Start();
    EXPECT_FALSE(RunFor(1));
    engine::Destroy(banners->GetObject());
    EXPECT_TRUE(RunFor(0.1)) << "a download that cannot finish still lets the launch go on";
}

}  // namespace
}  // namespace core::testing
