/*
 * Exercises the package manager directly, without the downloader above it: joined requests,
 * unloading, recovery from a broken cached copy and refusal of names. Most tests take a manager
 * whose manifest has loaded, request packages with a recording callback and step frames until the
 * callback has run. The number of server requests shows whether a package was fetched, joined or
 * refused.
 */
#include "engine/assets/Package.h"
#include "engine/assets/PackageCache.h"
#include "tests/services/content/DeliveryFixture.h"

namespace core::testing {
namespace {

class ContentPackageManagerTest : public DeliveryTest {
protected:
    ContentPackageManagerTest() {
        // The two packages stand for the two kinds the manager treats differently when unloading:
        // a base package and a book.
        Publish({{"game/library", {Asset("assets/1 sunvara/resources/a.txt", "library")}},
                 {"game/sunvara_4", {Asset("assets/1 sunvara/resources/b.txt", "book")}}});
    }
    // A manager whose manifest has loaded.
    std::shared_ptr<ContentPackageManager> Initialised() {
        auto manager = ContentPackageManager::Create();
        // Must come before initialising, which otherwise returns nothing to wait on, as the last
        // test shows.
        manager->SetBaseUri(server.Url("content"));
        const auto async = manager->InitializeAsync({});
        EXPECT_TRUE(RunUntil([&] { return async->IsDone; }));
        // Being done and having succeeded are separate: a load that failed is also done.
        EXPECT_TRUE(async->Success);
        return manager;
    }
    struct Delivered {
        int calls = 0;
        std::shared_ptr<engine::Package> package;
    };
    // The callback keeps a reference, so the record must outlive the request.
    OnCompleteFnc Record(Delivered& into) {
        return [&into](const std::string&, std::shared_ptr<engine::Package> package) {
            ++into.calls;
            into.package = std::move(package);
        };
    }
};

TEST_F(ContentPackageManagerTest, RequestsForAPackageOnItsWayAreJoinedAndCountedForUnloading) {
    auto manager = Initialised();
    Delivered first;
    Delivered second;
    manager->GetBundle("game/sunvara_4", Record(first));
    // Requested before any frame runs, so the first request is still on its way and this one joins
    // it.
    manager->GetBundle("game/sunvara_4", Record(second));
    ASSERT_TRUE(RunUntil([&] { return first.calls > 0 && second.calls > 0; }));
    EXPECT_EQ(server.Requests(PackagePath("game/sunvara_4")), 1);
    ASSERT_TRUE(first.package);
    EXPECT_EQ(first.package, second.package);

    // Two requests were counted, so the first unload leaves one holder and the package stays open.
    // The second brings the count to zero and closes it.
    manager->UnloadBundle("game/sunvara_4", true, false);
    // The different capitals are deliberate: the lookup ignores case.
    EXPECT_EQ(manager->GetActiveBundle("GAME/Sunvara_4"), first.package);
    EXPECT_TRUE(first.package->IsOpen());
    manager->UnloadBundle("game/sunvara_4", true, false);
    EXPECT_FALSE(manager->GetActiveBundle("game/sunvara_4"));
    EXPECT_FALSE(first.package->IsOpen());
}

TEST_F(ContentPackageManagerTest, BasePackagesKeepTheirLoadedObjectsWhenUnloaded) {
    auto manager = Initialised();
    Delivered library;
    Delivered book;
    manager->GetBundle("game/library", Record(library));
    manager->GetBundle("game/sunvara_4", Record(book));
    ASSERT_TRUE(RunUntil([&] { return library.calls > 0 && book.calls > 0; }));
    // The records still share ownership of both packages, so their contents can be tried after the
    // manager has let go. The library's text stays readable while the book's does not.
    manager->Dispose();
    manager->UnloadAll();
    EXPECT_TRUE(engine::Package::Loaded().empty());
    EXPECT_EQ(library.package->Read("assets/1 sunvara/resources/a.txt"), "library");
    EXPECT_FALSE(book.package->Read("assets/1 sunvara/resources/b.txt"));
}

TEST_F(ContentPackageManagerTest, ABrokenCachedCopyIsFetchedAgainWithoutTheCacheAndStillChecked) {
    auto manager = Initialised();
    const engine::ContentHash hash = manager->Manifest->HashOf("game/library");
    const engine::PackageCache cache = engine::PackageCache::OfHost(host);
    // The bad bytes are placed exactly where the cache looks for this hash. The next check shows
    // that being cached is judged without reading the content.
    ASSERT_TRUE(base::WriteFileAtomic(cache.PathOf("game/library", hash), "broken"));
    ASSERT_TRUE(manager->IsVersionCached("game/library"));
    Delivered library;
    manager->GetBundle("game/library", Record(library));
    ASSERT_TRUE(RunUntil([&] { return library.calls > 0; }));
    ASSERT_TRUE(library.package);
    EXPECT_EQ(library.package->Read("assets/1 sunvara/resources/a.txt"), "library");
    EXPECT_TRUE(Logged("retrying with cache disabled now and for future requests"));
    EXPECT_FALSE(manager->IsVersionCached("game/library"));

    // With the cache off for good, other bytes than the manifest's are still refused.
    ASSERT_EQ(engine::WritePackage(PackageFolder() / "game/sunvara_4",
                                   {Asset("assets/1 sunvara/resources/b.txt", "tampered")}),
              "");
    Delivered book;
    manager->GetBundle("game/sunvara_4", Record(book));
    ASSERT_TRUE(RunUntil([&] { return book.calls > 0; }));
    EXPECT_FALSE(book.package);
    EXPECT_FALSE(manager->IsVersionCached("game/sunvara_4"));
}

TEST_F(ContentPackageManagerTest, NothingIsRequestedBeforeTheManifestOrForAnUnsafeOrUnlistedName) {
    auto bare = ContentPackageManager::Create();
    EXPECT_FALSE(bare->InitializeAsync({}));
    EXPECT_TRUE(Logged("You need to set the base uri before you can initialize."));
    Delivered early;
    bare->GetBundle("game/library", Record(early));
    // No frame is run in between: a refusal calls back inside the request itself, once and with no
    // package.
    EXPECT_EQ(early.calls, 1);
    EXPECT_FALSE(early.package);

    auto manager = Initialised();
    // The file really is on the server, so its refusal can only come from the manifest not listing
    // it.
    ASSERT_EQ(engine::WritePackage(PackageFolder() / "game/unlisted", {Asset("assets/c.txt", "unlisted")}), "");
    for (const char* name : {"../game/library", "/game/library", "game/../../x", "", "game/unlisted"}) {
        Delivered refused;
        manager->GetBundle(name, Record(refused));
        EXPECT_EQ(refused.calls, 1) << name;
        EXPECT_FALSE(refused.package) << name;
    }
    EXPECT_EQ(server.AllRequests(), 1);  // the manifest alone
}

}  // namespace
}  // namespace core::testing
