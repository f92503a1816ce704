/*
 * Runs whole downloads through the downloader and checks what the client is told, what is
 * registered for loading and what is kept for the next start. A pass reads the boot file, then the
 * manifest, offers the size if the client should be asked, fetches the packages and registers
 * their assets. Opening a pass is refused while another is in progress, so a test must finish or
 * unload one before it opens the next. Registry, cache and stored manifest version outlive a pass,
 * and several tests run two passes to see what the second finds.
 */
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageCache.h"
#include "engine/scene/Object.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

using Error = DownloadManager::Error;

// This prefix is dropped when an asset is registered: "Books/Library.json" below it is found as
// "books/library".
constexpr std::string_view ROOT = "assets/1 sunvara/resources/";

class DownloadManagerTest : public DeliveryTest {
protected:
    // The sizes 20 and 30 add up to the 50 that the first test expects in the offer. The book's
    // four assets cover the four ways a path is handled: below each of the two resource roots, a
    // background and a stray. An empty address means the test server's own.
    void PublishGame(std::string url = {}) {
        Publish({{"game/library", {Asset(std::string(ROOT) + "Books/Library.json", R"({"books": []})")}, 20},
                 {"game/sunvara_4",
                  {Asset(std::string(ROOT) + "books/booksdata/sunvara_4/sunvara_4.json", "{\"key\": 4}"),
                   Asset("assets/0 game content/resourcesab/ui/card.sprite.json", "{}"),
                   Asset("assets/0 game content/scenes/backgrounds/beach.png", "png"),
                   Asset("assets/elsewhere/stray.txt", "stray")},
                  30}},
                url);
    }
    bool Warned(std::string_view part) const { return Logged(part); }
};

TEST_F(DownloadManagerTest, AFirstDownloadOffersTheSizeLoadsEveryPackageAndRegistersItsAssets) {
    PublishGame();
    RecordingClient client;
    ASSERT_TRUE(Download(client));
    EXPECT_EQ(client.finished, std::vector<Error>{Error::None});
    EXPECT_EQ(client.offers, std::vector<int>{50});
    EXPECT_EQ(client.loaded, (std::vector<std::string>{"game/library", "game/sunvara_4"}));

    // Registered below their roots, without extensions; backgrounds are skipped silently, strays with a warning.
    EXPECT_EQ(ResourcesEx::LoadText("Books/BooksData/sunvara_4/sunvara_4"), "{\"key\": 4}");
    // Both endings go: "ui/card.sprite.json" is registered as "ui/card", while the full path keeps
    // its original form for reading from the package.
    EXPECT_EQ(ResourcesEx::files().at("ui/card").fullPath, "assets/0 game content/resourcesab/ui/card.sprite.json");
    EXPECT_EQ(ResourcesEx::files().at("books/library").bundleName, "game/library");
    EXPECT_FALSE(ResourcesEx::files().contains("beach"));
    EXPECT_TRUE(Warned("Invalid resource path!: assets/elsewhere/stray.txt"));
    EXPECT_FALSE(Warned("Invalid resource path!: assets/0 game content/scenes"));
    // The content finds them too, so templates and sprites load from packages.
    EXPECT_EQ(assets.ReadText("books/library"), R"({"books": []})");
    EXPECT_EQ(preferences.GetInt(ContentPackageManager::MANIFEST_PREFS_KEY), 1);
    // Made of the deployment's bundle version, 1, and the last segment of the boot file's address,
    // "content". The leading blank is part of the text.
    EXPECT_EQ(DownloadManager::BundlesVersion(), " 1_bundles content");
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"download_started", "download_finished"}));
}

TEST_F(DownloadManagerTest, ASecondStartFetchesOnlyTheBootFileAndTheManifest) {
    PublishGame();
    RecordingClient first;
    ASSERT_TRUE(Download(first));
    // Kept as a baseline, so the second pass is judged by the requests it adds.
    const int packageRequests = server.Requests(PackagePath("game/library"));

    RecordingClient second;
    ASSERT_TRUE(Download(second));
    EXPECT_EQ(second.finished, std::vector<Error>{Error::None});
    EXPECT_TRUE(second.offers.empty());
    EXPECT_EQ(server.Requests(PackagePath("game/library")), packageRequests);
    // The manifest travels in a package named after the platform. It is fetched once a start,
    // hence 2, even when nothing has changed.
    EXPECT_EQ(server.Requests(PackagePath(ContentPackageManager::GetPlatformName())), 2);
    // The stored version moves on with every manifest loaded from the server, here from 1 to 2,
    // although its content is the same.
    EXPECT_EQ(preferences.GetInt(ContentPackageManager::MANIFEST_PREFS_KEY), 2);
    EXPECT_EQ(ResourcesEx::LoadText("books/library"), R"({"books": []})");
    EXPECT_EQ(analytics->Names().size(), 2u) << "the second start reports no download";
}

TEST_F(DownloadManagerTest, OfflineTheLocalBootFileAndTheCachedManifestAndPackagesServe) {
    PublishGame();
    RecordingClient online;
    ASSERT_TRUE(Download(online));
    // Cut off only after a complete online pass, which left behind the boot file, manifest and
    // packages that this test relies on.
    host.SetNetworkReachable(false);
    const int before = server.AllRequests();

    RecordingClient offline;
    ASSERT_TRUE(Download(offline));
    EXPECT_EQ(offline.finished, std::vector<Error>{Error::None});
    EXPECT_TRUE(DownloadManager::TryLocal());
    EXPECT_EQ(server.AllRequests(), before);
    EXPECT_EQ(ResourcesEx::LoadText("books/booksdata/sunvara_4/sunvara_4"), "{\"key\": 4}");
}

TEST_F(DownloadManagerTest, EveryFailureEndsTheDownloadWithItsTagAndCachesNothingOfTheFailedPackage) {
    // Each case arranges the server and names the tag that the failure must log. A tag starting
    // with "content" is a path and is turned into the full server address before it is compared.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string tag;
    };
    const Case cases[] = {
        {"no boot file and no local copy", [] {}, "content/bucket/boot_Android.json"},
        {"a boot file without an address", [this] { this->PublishBoot(R"({"tag": "x", "assets": []})"); },
         "content/bucket/boot_Android.json"},
        {"a boot file that is no JSON", [this] { this->PublishBoot("<html>"); }, "content/bucket/boot_Android.json"},
        {"a manifest the server lacks",
         [this] {
             // Publishing first makes everything else valid, so the missing manifest is the one
             // possible cause.
             this->PublishGame();
             std::filesystem::remove(this->PackageFolder() / ContentPackageManager::GetPlatformName());
         },
         "manifest"},
        {"a manifest package without its manifest",
         [this] {
             this->PublishGame();
             // The package itself is well formed and downloads; what fails is finding the manifest
             // asset inside it.
             ASSERT_EQ(engine::WritePackage(this->PackageFolder() / ContentPackageManager::GetPlatformName(),
                                            {Asset("other.json", "{}")}),
                       "");
         },
         "manifest"},
        {"a package that does not match its hash",
         [this] {
             this->PublishGame();
             this->server.SetFault(PackagePath("game/sunvara_4"), {.times = -1, .corrupt = true});
         },
         "bundles"},
        {"a package the server keeps refusing",
         [this] {
             // Four refusals use up the first request and its three retries. With three, the last
             // retry would succeed, as the test of the 503 retries shows.
             this->PublishGame();
             this->server.SetFault(PackagePath("game/sunvara_4"), {.status = 503, .times = 4});
         },
         "bundles"},
        {"a package the manifest does not list",
         [this] {
             this->Publish({{"game/library", {Asset("assets/1 sunvara/resources/a.txt", "a")}}});
             // The file is served and the boot file below asks for it, but the manifest was
             // written before and knows only the library.
             ASSERT_EQ(engine::WritePackage(this->PackageFolder() / "game/unlisted", {Asset("assets/c.txt", "c")}), "");
             base::Json assets = base::Json::Array();
             for (const char* name : {"game/library", "game/unlisted"}) {
                 assets.Push(base::Json::Object().Set("file", name).Set("kb", 10));
             }
             this->PublishBoot(
                 base::Json::Object().Set("URL", this->server.Url("content")).Set("assets", assets).Dump());
         },
         "bundles"},
        {"a package name that leaves the package folder",
         [this] {
             // Without entries no file is written for this name, and its hash is derived from the
             // name. The boot file and manifest both list it, so the refusal has to come from the
             // path.
             this->Publish({{"game/library", {Asset("assets/1 sunvara/resources/a.txt", "a")}}, {"../outside", {}}});
         },
         "bundles"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each case needs a fresh start. A local boot file left by an earlier case could serve the
        // next one, and old log lines could satisfy its tag check.
        std::filesystem::remove_all(served);
        std::filesystem::remove_all(host.DataFolder() / "Data");
        server.ClearFaults();
        lines->clear();
        test.arrange();
        RecordingClient client;
        // Holds for failures too, since it reports that the client was told of an end and not that
        // the download worked.
        ASSERT_TRUE(Download(client));
        EXPECT_EQ(client.finished, std::vector<Error>{Error::UnableToDownload});
        EXPECT_TRUE(Logged("UnableToDownload : " + (test.tag.starts_with("content") ? server.Url(test.tag) : test.tag)))
            << test.tag;
        // The hash is taken from the file now being served. Cases that publish no such package
        // fall back to a default hash.
        EXPECT_FALSE(engine::PackageCache::OfHost(host).IsCached(
            "game/sunvara_4",
            engine::ContentHash::OfFile(PackageFolder() / "game/sunvara_4").value_or(engine::ContentHash())));
        // In several cases the library package is good. It must be let go all the same, so no
        // half-loaded set remains.
        EXPECT_TRUE(engine::Package::Loaded().empty());
        EXPECT_TRUE(ResourcesEx::bundles().empty());
    }
}

TEST_F(DownloadManagerTest, AManifestWithoutItsObjectLeavesTheStoredVersionAndTheGoodCopy) {
    PublishGame();
    RecordingClient client;
    ASSERT_TRUE(Download(client));
    ASSERT_EQ(preferences.GetInt(ContentPackageManager::MANIFEST_PREFS_KEY), 1);
    // Replaces the served manifest with a valid package that lacks the manifest asset, after a
    // good one was stored as version 1.
    ASSERT_EQ(engine::WritePackage(PackageFolder() / ContentPackageManager::GetPlatformName(), {Asset("x.json", "{}")}),
              "");
    ASSERT_TRUE(Download(client));
    // The same client is used for three passes, so its list grows and only the last entry belongs
    // to this one.
    EXPECT_EQ(client.finished.back(), Error::UnableToDownload);
    // If the version had moved to 2, the offline pass below would look for a copy that was never
    // good.
    EXPECT_EQ(preferences.GetInt(ContentPackageManager::MANIFEST_PREFS_KEY), 1);

    // Offline, the good manifest still serves.
    host.SetNetworkReachable(false);
    ASSERT_TRUE(Download(client));
    EXPECT_EQ(client.finished.back(), Error::None);
}

TEST_F(DownloadManagerTest, A503IsRetriedThreeTimesASecondApart) {
    PublishGame();
    // Three refusals and then a success make the four requests counted below, the most a package
    // gets.
    server.SetFault(PackagePath("game/library"), {.status = 503, .times = 3});
    RecordingClient client;
    ASSERT_TRUE(Download(client));
    EXPECT_EQ(client.finished, std::vector<Error>{Error::None});
    EXPECT_EQ(server.Requests(PackagePath("game/library")), 4);
}

TEST_F(DownloadManagerTest, OnlyWhatTheClientNeedsIsOfferedAndASmallDownloadIsNotOffered) {
    PublishGame();
    RecordingClient client;
    // Need is decided package by package, so the offer drops from 50 to the library's 20 and the
    // book is neither loaded nor registered.
    client.needed = {"game/library"};
    ASSERT_TRUE(Download(client));
    EXPECT_EQ(client.offers, std::vector<int>{20});
    EXPECT_EQ(client.loaded, std::vector<std::string>{"game/library"});
    EXPECT_FALSE(ResourcesEx::files().contains("books/booksdata/sunvara_4/sunvara_4"));

    // At 1 kb the download goes ahead without asking, so the client gets no offer and still
    // finishes without an error.
    Publish({{"game/library", {Asset("assets/1 sunvara/resources/a.txt", "a")}, 1}});
    RecordingClient small;
    ASSERT_TRUE(Download(small));
    EXPECT_TRUE(small.offers.empty());
    EXPECT_EQ(small.finished, std::vector<Error>{Error::None});

    RecordingClient none;
    // A pass with nothing to fetch succeeds. It also clears what the previous pass registered,
    // which is why the registry is empty afterwards.
    none.needed = {"game/nothing"};
    ASSERT_TRUE(Download(none));
    EXPECT_EQ(none.finished, std::vector<Error>{Error::None});
    EXPECT_TRUE(ResourcesEx::files().empty());
}

TEST_F(DownloadManagerTest, ADownloadInProgressRefusesAnotherOpenUntilItIsUnloaded) {
    PublishGame();
    RecordingClient earlier;
    earlier.needed = {"game/library"};
    ASSERT_TRUE(Download(earlier));  // its manager is stopped by the next pass, which stays in progress
    RecordingClient held;
    // By not accepting, the client holds the pass at its offer, which keeps it in progress for as
    // long as the test needs.
    held.accept = false;
    ASSERT_TRUE(manager().Open(&held, false));
    ASSERT_TRUE(RunUntil([&] { return !held.offers.empty(); }));
    RecordingClient other;
    EXPECT_FALSE(manager().Open(&other, false));
    EXPECT_TRUE(Logged("Can't Start Download Now. Pending process..."));

    // Abandons the pass waiting for its answer. Without this the next open would be refused like
    // the one above.
    manager().Unload();
    RecordingClient after;
    after.accept = false;
    ASSERT_TRUE(manager().Open(&after, false)) << "an unloaded pass is no longer in progress";
    ASSERT_TRUE(RunUntil([&] { return !after.offers.empty(); }));
    // The client does not accept by itself, so the test answers the offer for it.
    manager().DoDownload();
    ASSERT_TRUE(RunUntil([&] { return !after.finished.empty(); }));
    EXPECT_EQ(after.finished, std::vector<Error>{Error::None});
}

TEST_F(DownloadManagerTest, UnloadingTakesThePackagesOutOfTheRegistryAndTheContent) {
    PublishGame();
    RecordingClient client;
    ASSERT_TRUE(Download(client));
    ASSERT_FALSE(ResourcesEx::bundles().empty());
    // Added under the same path as a packaged asset, so the text that comes back tells which
    // source answered.
    AddContent("Books/Library.json", "built-in");

    manager().Unload();
    EXPECT_TRUE(ResourcesEx::bundles().empty());
    // With the package gone the lookup falls through to the built-in file instead of failing.
    EXPECT_EQ(ResourcesEx::LoadText("books/library"), "built-in");
    EXPECT_EQ(assets.ReadText("books/library"), "built-in");
    EXPECT_TRUE(engine::Package::Loaded().empty());
}

// A client that is a component of the world, destroyed while its download runs.
class ComponentClient : public engine::Component, public RecordingClient {};

TEST_F(DownloadManagerTest, ADestroyedClientIsNotCalledAndTheDownloadStillEnds) {
    PublishGame();
    engine::Object& object = engine::Object::Create("client");
    auto& client = object.AddComponent<ComponentClient>();
    client.accept = false;
    ASSERT_TRUE(manager().Open(&client, false));
    ASSERT_TRUE(RunUntil([&] { return !client.offers.empty(); }));
    // Accepted before the client is destroyed, so the download is under way when it loses its
    // listener.
    manager().DoDownload();
    // The reference to the client is invalid once this takes effect, so nothing below uses it.
    engine::Destroy(object);
    Frames(1);
    RecordingClient next;
    // Opening is refused while the orphaned pass runs, so the first successful attempt proves that
    // it ended.
    ASSERT_TRUE(RunUntil([&] { return manager().Open(&next, false); }));
    ASSERT_TRUE(RunUntil([&] { return !next.finished.empty(); }));
    EXPECT_EQ(next.finished, std::vector<Error>{Error::None});
}

TEST_F(DownloadManagerTest, ADownloadWithoutAClientLoadsEverythingWithoutAnOffer) {
    PublishGame();
    ASSERT_TRUE(manager().Open(nullptr, false));
    // There is no client to report the end, so the registry is watched until both published
    // packages are in it.
    ASSERT_TRUE(RunUntil([&] { return ResourcesEx::bundles().size() == 2; }));
    RecordingClient next;
    EXPECT_TRUE(manager().Open(&next, false)) << "the download without a client has ended";
}

TEST_F(DownloadManagerTest, AStalledDownloadFailsOnceThePercentHasNotMovedForMoreThanTheLimit) {
    PublishGame();
    server.SetFault(PackagePath("game/sunvara_4"), {.times = 1, .stall = true});
    RecordingClient client;
    // Each frame steps slightly more than one poll period, so minutes of stalled polling pass
    // without waiting for them in real time. The limit of 2200 lies above the upper bound checked
    // below, so a late failure can be told from none at all, which gives -1.
    const int frames = RunPolls(client, 2200);
    server.released = true;
    EXPECT_EQ(client.finished, std::vector<Error>{Error::UnableToDownload});
    EXPECT_TRUE(Logged("UnableToDownload : bundles"));
    // More than 500 s of polls without a change, counted from the first poll at the stuck percent. The polls before
    // the request reaches that percent follow the real network, so a loaded machine adds a few dozen.
    EXPECT_GT(frames, 2001);
    EXPECT_LT(frames, 2150);
}

TEST_F(DownloadManagerTest, LookingForNewBundlesComparesTheServersAddressWithTheLoadedOne) {
    PublishGame();
    std::optional<bool> answer;
    manager().LookForNewBundles([&](bool found) { answer = found; });
    // Checked without running a frame, which shows that the answer came inside the call.
    EXPECT_EQ(answer, false);  // nothing loaded yet: at once, without a request

    RecordingClient client;
    ASSERT_TRUE(Download(client));
    const std::string boot = "content/bucket/boot_Android.json";
    const int before = server.Requests(boot);
    // The empty address republishes the one already loaded and must answer false. The second ends
    // in "v2" and must answer true.
    for (const auto& [url, expected] : {std::pair{std::string(), false}, std::pair{server.Url("v2"), true}}) {
        PublishGame(url);
        // Cleared in each round, or the wait below would accept the previous answer.
        answer.reset();
        manager().LookForNewBundles([&](bool found) { answer = found; });
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, expected) << url;
    }
    // One request for each of the two looks: only the boot file's address is needed for the
    // comparison.
    EXPECT_EQ(server.Requests(boot), before + 2);

    host.SetNetworkReachable(false);
    answer.reset();
    manager().LookForNewBundles([&](bool found) { answer = found; });
    EXPECT_EQ(answer, false);
}

TEST_F(DownloadManagerTest, TheLocalDataWipeEmptiesThePackageCache) {
    PublishGame();
    RecordingClient client;
    ASSERT_TRUE(Download(client));
    // The packages are released first, so none is in use when the cache folder is removed.
    manager().Unload();
    const engine::PackageCache cache = engine::PackageCache::OfHost(host);
    ASSERT_TRUE(std::filesystem::exists(cache.Root()));
    Util::DeleteLocalData();
    EXPECT_FALSE(std::filesystem::exists(cache.Root()));
    // The stored version goes together with the cached manifest it refers to.
    EXPECT_FALSE(preferences.HasKey(ContentPackageManager::MANIFEST_PREFS_KEY));
}

TEST_F(DownloadManagerTest, ASecondDownloaderRemovesItsOwnObject) {
    DownloadManager& first = manager();
    // Held through a reference that turns false when the object is destroyed, so it can still be
    // tested afterwards. A plain reference would be left dangling.
    const engine::Ref<engine::Object> second = engine::Object::Create(std::string(DownloadManager::OBJECT_NAME));
    second->AddComponent<DownloadManager>();
    // The duplicate is gone only after a frame has run.
    Frames(1);
    EXPECT_EQ(DownloadManager::Instance(), &first);
    EXPECT_FALSE(second) << "destroyed";
}

// A plain test without a world, since the answer depends on the name alone. Case is ignored and an
// ending such as "_2" is allowed, but the "game/" folder is required: "library" by itself is not a
// base package.
TEST(DownloadManagerNames, BasePackagesAreTheLibraryPopupsAndBanners) {
    for (const auto& [name, base] : std::initializer_list<std::pair<const char*, bool>>{{"game/library", true},
                                                                                        {"GAME/Popups", true},
                                                                                        {"game/banners_2", true},
                                                                                        {"game/sunvara_4", false},
                                                                                        {"", false},
                                                                                        {"library", false}}) {
        EXPECT_EQ(DownloadManager::IsBasePackage(name), base) << name;
    }
}

}  // namespace
}  // namespace core::testing
