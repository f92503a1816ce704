/*
 * Follows a content package from writing to unloading: it is written into a folder that a local
 * server serves, requested over HTTP, checked, put in a cache and opened. The fixture joins these
 * steps: one helper writes the package and gives its hash, one builds the address, and one drives
 * the request until it ends. The tests then compare three records of what happened: the cache, the
 * list of loaded packages and the server's count of requests. The hash and the manifest are also
 * tested by themselves, without a server.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageRequest.h"
#include "engine/assets/PackageWriter.h"
#include "engine/host/FakeHost.h"
#include "engine/net/Http.h"
#include "engine/scene/World.h"
#include "tests/support/ContentServer.h"

namespace engine {
namespace {

using testing_support::ContentServer;

class PackagesTest : public ::testing::Test {
protected:
    PackagesTest() { std::filesystem::create_directories(served); }

    // Writes a package to the served folder and gives its content hash.
    ContentHash Serve(const std::string& file, std::vector<PackageEntry> entries) {
        // An empty string from WritePackage means success; otherwise it gives the reason. The hash
        // is taken from the finished file, so it covers the archive's bytes and not the entries.
        EXPECT_EQ(WritePackage(served / file, entries), "");
        return *ContentHash::OfFile(served / file);
    }
    // The test itself moves the transfer along: each turn waits on Http and then polls it, until
    // the request reports that it is done. The ten-second limit turns a request that never ends
    // into a failed expectation instead of a hanging test.
    PackageResult Fetch(PackageAddress address) {
        auto request = PackageRequest::Start(http, cache, std::move(address));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request->Done() && std::chrono::steady_clock::now() < deadline) {
            http.Wait(5);
            http.Poll();
        }
        EXPECT_TRUE(request->Done());
        return request->Result();
    }
    // The package's name gets the prefix "game/", while the URL uses the bare file name. Cache and
    // loaded-list checks therefore need "game/library.zip", and the server's counter needs
    // "library.zip". With neither a version nor a hash the request is not cached.
    PackageAddress Address(const std::string& file, std::uint32_t version = 0, ContentHash hash = {}) {
        return PackageAddress{server.Url(file), "game/" + file, version, hash};
    }

    // The order of these members matters, as they are built from top to bottom: the world, the
    // served path and the cache need the host, and the server needs the path. The constructor's
    // body, which creates the folder, runs after all of them.
    FakeHost host;
    World world{host};
    std::filesystem::path served = host.Root() / "served";
    ContentServer server{served};
    Http http;
    PackageCache cache = PackageCache::OfHost(host);
    const std::vector<PackageEntry> assets = {{"assets/1 sunvara/resources/data/config.json", std::string("{}")},
                                              {"assets/1 sunvara/resources/books/cover.png", std::string("png")}};
};

TEST(ContentHashTest, IsTheFirstHalfOfTheSha256AndReadsBackFromHex) {
    // The SHA-256 of "abc" is a well-known test value; the 32 hex digits below are its first 16
    // bytes.
    const ContentHash hash = ContentHash::Of("abc");
    EXPECT_EQ(hash.Hex(), "ba7816bf8f01cfea414140de5dae2223");
    EXPECT_EQ(ContentHash::FromHex("BA7816BF8F01CFEA414140DE5DAE2223"), hash);
    // One text is empty, one is too short, and one has the right length but starts with letters
    // that are not hex digits.
    for (const char* bad : {"", "ba7816bf", "zz7816bf8f01cfea414140de5dae2223"}) {
        EXPECT_FALSE(ContentHash::FromHex(bad)) << bad;
    }
    // 258 is 0x0102, so the version fills the last bytes with the highest byte first, and the rest
    // stay zero.
    EXPECT_EQ(ContentHash::FromVersion(258).Hex(), "00000000000000000000000000000102");
    EXPECT_TRUE(ContentHash().IsZero());
}

TEST_F(PackagesTest, APackageListsLowerCasePathsReadsAnyCaseAndIsWrittenAlikeEveryTime) {
    const ContentHash first = Serve("one.zip", {{"Data/Config.json", std::string("{\"a\": 1}")}});
    // The same entries under another file name must give the same bytes. Anything that varies from
    // one write to the next, such as a time stamp, would make the hashes differ.
    const ContentHash second = Serve("two.zip", {{"Data/Config.json", std::string("{\"a\": 1}")}});
    EXPECT_EQ(first, second);
    std::string error;
    const auto package = Package::Open("one", served / "one.zip", error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->Files(), std::vector<std::string>{"data/config.json"});
    EXPECT_EQ(package->Read("DATA/config.JSON"), "{\"a\": 1}");
    EXPECT_FALSE(package->Read("data/other.json"));
    EXPECT_FALSE(Package::Open("text", served.parent_path() / "nothing.zip", error));
}

// A file entry is copied as it is when added; one that cannot be read is named, and leaves no package behind.
TEST_F(PackagesTest, AFileEntryIsCopiedWholeAndAnUnreadableOneIsNamedAndWritesNothing) {
    const std::filesystem::path sources = host.Root() / "sources";
    std::filesystem::create_directories(sources);
    const std::string large(200000, 'x');
    ASSERT_TRUE(base::WriteFileAtomic(sources / "large.bin", large));
    Serve("files.zip", {{"large.bin", sources / "large.bin"}, {"small.txt", std::string("small")}});
    // The source goes away before the package is opened, so what is read back can only come from
    // the archive.
    std::filesystem::remove(sources / "large.bin");
    std::string error;
    const auto package = Package::Open("files", served / "files.zip", error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->Read("large.bin"), large);

    const std::filesystem::path gone = sources / "gone.png";
    // Two ways of being unreadable: a file that does not exist, and a folder where a file is
    // expected. The good entry stands first in the list, so the failure comes after one that could
    // be written.
    for (const std::filesystem::path& unreadable : {gone, sources}) {
        const std::string reason =
            WritePackage(served / "broken.zip", {{"a.txt", std::string("a")}, {"gone.png", unreadable}});
        EXPECT_NE(reason.find("cannot read " + unreadable.string()), std::string::npos) << reason;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(served)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"files.zip"}) << "no package, no temporary file";
}

TEST_F(PackagesTest, UnloadingWithItsLoadedObjectsClosesThePackageAndWithoutThemLeavesItReadable) {
    Serve("one.zip", assets);
    std::string error;
    // The local pointer keeps the package alive after Unload, so it can still be asked for a file.
    // Both rounds take it off the loaded list; only the round with its objects closes it.
    for (const bool withObjects : {false, true}) {
        auto package = Package::Open("one", served / "one.zip", error);
        Package::AddLoaded(package);
        ASSERT_EQ(Package::FindLoaded("one"), package);
        Package::Unload(package, withObjects);
        EXPECT_TRUE(Package::Loaded().empty());
        EXPECT_EQ(package->Read("assets/1 sunvara/resources/data/config.json").has_value(), !withObjects);
    }
}

TEST_F(PackagesTest, TheCacheKeepsEveryNameInsideItsFolder) {
    // A cached file lies exactly two levels below the root, in a folder for its name. Separators
    // must be escaped for that: a slash kept from "game/library" would put the file a level
    // deeper, and "../../outside" would leave the root.
    for (const char* name : {"../../outside", "/etc/passwd", "game/library", "a\\b"}) {
        const auto path = cache.PathOf(name, ContentHash::FromVersion(1));
        EXPECT_EQ(path.parent_path().parent_path(), cache.Root()) << name;
    }
}

TEST_F(PackagesTest, AHashRequestDownloadsOnceAndThenLoadsFromTheCache) {
    const ContentHash hash = Serve("library.zip", assets);
    const PackageResult first = Fetch(Address("library.zip", 0, hash));
    ASSERT_EQ(first.outcome, HttpOutcome::Success) << first.error;
    ASSERT_TRUE(first.package);
    EXPECT_EQ(Package::FindLoaded("game/library.zip"), first.package);
    EXPECT_TRUE(cache.IsCached("game/library.zip", hash));

    // With the served file gone, the second fetch cannot be answered by a download. The request
    // count, still 1, shows that the server was not even asked.
    std::filesystem::remove(served / "library.zip");
    const PackageResult second = Fetch(Address("library.zip", 0, hash));
    ASSERT_TRUE(second.package);
    EXPECT_EQ(second.package->Read("assets/1 sunvara/resources/data/config.json"), "{}");
    EXPECT_EQ(server.Requests("library.zip"), 1);
}

TEST_F(PackagesTest, FailuresCacheNothing) {
    const ContentHash hash = Serve("library.zip", assets);
    ASSERT_TRUE(base::WriteFileAtomic(served / "text.zip", "not a zip"));
    // One row for each failure: the address to fetch, the fault the server plays, and the expected
    // result. The status is the HTTP code when the server refused, and 0 when the bytes arrived
    // but were rejected.
    struct Case {
        const char* what;
        PackageAddress address;
        ContentServer::Fault fault;
        HttpOutcome outcome;
        int status;
    };
    const ContentHash wrong = ContentHash::Of("something else");
    const Case cases[] = {
        {"bytes that do not match the hash", Address("library.zip", 0, wrong), {}, HttpOutcome::DataError, 0},
        {"a corrupted download",
         Address("library.zip", 0, hash),
         {.times = 1, .corrupt = true},
         HttpOutcome::DataError,
         0},
        {"no zip", Address("text.zip", 3), {}, HttpOutcome::DataError, 0},
        {"a missing package", Address("missing.zip", 0, hash), {}, HttpOutcome::ProtocolError, 404},
        {"an unavailable server",
         Address("library.zip", 2),
         {.status = 503, .times = 1},
         HttpOutcome::ProtocolError,
         503},
    };
    for (const Case& test : cases) {
        // Faults are cleared before each row, so one that was not used up cannot spoil the next.
        server.ClearFaults();
        server.SetFault("", test.fault);
        const PackageResult result = Fetch(test.address);
        EXPECT_EQ(result.outcome, test.outcome) << test.what;
        EXPECT_EQ(result.status, test.status) << test.what;
        EXPECT_FALSE(result.package) << test.what;
        // This is the cache's folder for "game/library.zip": an "n", then the name with its slash
        // as %2F and its dot as %2E. It must not exist, so a failure does not even leave an empty
        // folder.
        EXPECT_FALSE(std::filesystem::exists(cache.Root() / ("n" + std::string("game%2F") + "library%2Ezip")))
            << test.what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(cache.Incoming()));
    EXPECT_TRUE(Package::Loaded().empty());
}

TEST_F(PackagesTest, AVersionRequestCachesUnderTheVersionAndAnUncachedOneLeavesNoFile) {
    Serve("popups.zip", assets);
    ASSERT_TRUE(Fetch(Address("popups.zip", 7)).package);
    EXPECT_TRUE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(7)));
    EXPECT_FALSE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(8)));

    // Without a version or a hash the package still needs a file to read from. That file lasts as
    // long as the package is loaded and goes when it is unloaded with its objects.
    PackageResult uncached = Fetch(Address("popups.zip"));
    ASSERT_TRUE(uncached.package);
    const std::filesystem::path file = uncached.package->File();
    EXPECT_TRUE(std::filesystem::exists(file));
    Package::Unload(uncached.package, true);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PackagesTest, ABrokenCachedCopyLoadsNothingWithoutAnErrorAndIsRemoved) {
    const ContentHash hash = Serve("library.zip", assets);
    // The broken bytes are planted exactly where the cache looks for this hash, so the request
    // takes them for a cached copy and never asks the server. The outcome is then Success with no
    // package, so a caller must check the package as well as the outcome.
    ASSERT_TRUE(base::WriteFileAtomic(cache.PathOf("game/library.zip", hash), "broken"));
    const PackageResult result = Fetch(Address("library.zip", 0, hash));
    EXPECT_EQ(result.outcome, HttpOutcome::Success);
    EXPECT_FALSE(result.package);
    EXPECT_FALSE(cache.IsCached("game/library.zip", hash));
    EXPECT_EQ(server.Requests("library.zip"), 0);
}

TEST_F(PackagesTest, RemovingOtherVersionsAndClearingTheCache) {
    Serve("popups.zip", assets);
    for (const std::uint32_t version : {1u, 2u, 3u}) ASSERT_TRUE(Fetch(Address("popups.zip", version)).package);
    cache.RemoveOtherVersions("game/popups.zip", ContentHash::FromVersion(2));
    EXPECT_FALSE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(1)));
    EXPECT_TRUE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(2)));
    EXPECT_FALSE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(3)));
    cache.Clear();
    EXPECT_FALSE(cache.IsCached("game/popups.zip", ContentHash::FromVersion(2)));
}

TEST_F(PackagesTest, AnAbandonedRequestCachesNothing) {
    const ContentHash hash = Serve("library.zip", assets);
    server.SetFault("", {.times = 1, .stall = true});
    {
        // The end of this block drops the request while the server is still holding back its
        // answer; the server is released only afterwards.
        auto request = PackageRequest::Start(http, cache, Address("library.zip", 0, hash));
        for (int i = 0; i < 5; ++i) http.Poll();
        EXPECT_FALSE(request->Done());
    }
    server.released = true;
    EXPECT_FALSE(cache.IsCached("game/library.zip", hash));
}

TEST(PackageManifestTest, ReadsBackWhatItWritesAndFindsNamesInAnyCase) {
    PackageManifest manifest;
    manifest.Add({"game/library", ContentHash::Of("a"), {}});
    manifest.Add({"game/sunvara_4", ContentHash::Of("b"), {"game/library"}});
    const auto read = PackageManifest::Parse(manifest.ToJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Names(), (std::vector<std::string>{"game/library", "game/sunvara_4"}));
    EXPECT_EQ(read->HashOf("GAME/Sunvara_4"), ContentHash::Of("b"));
    EXPECT_EQ(read->DependenciesOf("game/sunvara_4"), std::vector<std::string>{"game/library"});
    // An unknown name gives the zero hash, not an error, so callers have to test for it.
    EXPECT_TRUE(read->HashOf("game/other").IsZero());
    // Rejected are an empty text, an object without a package list, and a hash of only two digits.
    for (const char* bad : {"", "{}", R"({"packages": [{"name": "x", "hash": "12"}]})"}) {
        EXPECT_FALSE(PackageManifest::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace engine
