// Content packages damaged where they are kept: a copy in the player's package cache cut short, emptied or filled
// with random bytes is passed over and fetched again, and the game comes home (offline, where nothing can be
// fetched, the launch ends at the retry popup rather than playing on a broken copy); a package the backend serves so
// damaged fails its content hash and ends at the retry popup, whose retry works once the package is whole again.
// A package is refused on its hash before any member of it is read, so a member missing or of the wrong type can
// only come from the content build, which checks every package it makes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Json.h"
#include "server/Folders.h"
#include "tests/faults/FaultJourney.h"

namespace faults::testing {
namespace {

constexpr std::string_view RETRY_TITLE = "Content download";

// The built package set's folder below the content folder, as the boot file names it ("d4023d0b").
std::string PackageSet(const std::filesystem::path& content) {
    const auto boot = base::ReadFile(content / "sunvara-production-content/boot_Android.json");
    const std::string url = boot ? base::Json::Parse(*boot).GetString("URL") : std::string();
    return url.substr(url.rfind('/') + 1);
}

const Damage DAMAGES[] = {Truncated("cut in half", 0.5), Truncated("cut at nine tenths", 0.9), Emptied(),
                          RandomBytes()};

class PackagesFault : public FaultJourney {
protected:
    PackagesFault() : FaultJourney(OwnContent{}) {}

    // The package file the backend serves for that package name ("game/sunvara_6").
    std::filesystem::path Served(std::string_view package) const {
        return contentFolder / PackageSet(contentFolder) / "StandaloneLinux" / package;
    }

    // The copies of the package in the player's cache.
    std::vector<std::filesystem::path> Cached(std::string_view package) const {
        std::string escaped(package);
        for (std::size_t at = escaped.find('/'); at != std::string::npos; at = escaped.find('/', at)) {
            escaped.replace(at, 1, "%2F");
        }
        std::vector<std::filesystem::path> copies;
        const auto folder = File("cache/AssetBundleCache/n" + escaped);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            copies.push_back(entry.path());
        }
        return copies;
    }

    void UntilTheRetryPopup() {
        for (int tries = 0; tries < 12 && !Shows(RETRY_TITLE); ++tries) {
            session->Execute("until " + std::string(RETRY_TITLE));
        }
        ASSERT_TRUE(Shows(RETRY_TITLE));
        EXPECT_EQ(Scene(), "1_Launch");
    }
};

TEST_F(PackagesFault, ADamagedCopyInTheCacheIsFetchedAgain) {
    KeepAPlayerAtHome();
    for (const std::string_view package : {"game/sunvara_6", "game/library", "StandaloneLinux"}) {
        for (const Damage& damage : DAMAGES) {
            SCOPED_TRACE(std::string(package) + ", " + std::string(damage.name));
            RestoreThePlayer();
            const auto copies = Cached(package);
            ASSERT_EQ(copies.size(), 1U);
            const std::string relative = std::filesystem::relative(copies.front(), DataFolder(DEVICE)).string();
            DamageFile(relative, damage);
            NewContentRequests();
            ASSERT_TRUE(LaunchToAPlayableScreen()) << "at " << Scene() << "\n" << LoggedLines();
            EXPECT_EQ(Scene(), HOME);
            const auto fetched = NewContentRequests();
            EXPECT_TRUE(std::any_of(fetched.begin(), fetched.end(), [package](const auto& request) {
                return request.first.ends_with(package);
            })) << "the damaged copy was not fetched again";
            for (const auto& copy : Cached(package)) {
                EXPECT_NE(base::ReadFile(copy), Damaged()) << "the damaged copy is still kept";
            }
            Quit();
        }
    }
}

TEST_F(PackagesFault, OfflineADamagedCopyInTheCacheEndsAtTheRetryPopup) {
    KeepAPlayerAtHome();
    // Whole copies take an offline launch home.
    RestoreThePlayer();
    Launch(DEVICE, "http://127.0.0.1:9");
    Arrive(HOME);
    Quit();
    for (const std::string_view package : {"game/library", "StandaloneLinux"}) {
        for (const Damage& damage : DAMAGES) {
            SCOPED_TRACE(std::string(package) + ", " + std::string(damage.name));
            RestoreThePlayer();
            const auto copies = Cached(package);
            ASSERT_EQ(copies.size(), 1U);
            DamageFile(std::filesystem::relative(copies.front(), DataFolder(DEVICE)).string(), damage);
            // Nothing answers there: the launch goes on from the copies it keeps.
            Launch(DEVICE, "http://127.0.0.1:9");
            UntilTheRetryPopup();
            Quit();
        }
    }
}

TEST_F(PackagesFault, ADamagedPackageFromTheBackendEndsAtTheRetryPopupAndTheRetryWorks) {
    const std::filesystem::path book = Served("game/sunvara_6");
    const auto whole = base::ReadFile(book);
    ASSERT_TRUE(whole.has_value());
    for (const Damage& damage : DAMAGES) {
        SCOPED_TRACE(damage.name);
        // Renamed over its link to the build's own package, which stays as it is.
        ASSERT_TRUE(base::WriteFileAtomic(book, damage.apply(*whole, {})));
        std::filesystem::remove_all(DataFolder(DEVICE));
        Launch(DEVICE);
        UntilTheRetryPopup();
        Run("wait 0.5");
        Shot(PictureName(damage.name) + "-retry");

        ASSERT_TRUE(base::WriteFileAtomic(book, *whole));
        Run("tap OK");
        Run("until " + std::string(STORY));
        EXPECT_EQ(Scene(), STORY);
        Quit();
    }
}

}  // namespace
}  // namespace faults::testing
