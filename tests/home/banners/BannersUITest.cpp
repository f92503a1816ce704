/*
 * Puts good, garbled, empty and missing banner pictures behind real tiles, then checks what each
 * tile shows and where a tap on it leads. The fixture writes the content and cache files first,
 * Tile makes a fresh tile under the root, and Init receives the banner and reports whether a
 * picture could be shown. The results are read back from the tile's sprite, the log, the clicks
 * recorded by the home and the addresses opened on the host. These records carry over from one
 * case to the next, so the loops clear them or measure them before acting.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "base/Files.h"
#include "engine/host/Host.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "home/banners/Banners.h"
#include "home/banners/BannersUI.h"
#include "tests/core/CoreFixture.h"
#include "tests/home/banners/BannersFixture.h"

namespace core::testing {
namespace {

namespace fs = std::filesystem;

class BannersUITest : public CoreTest {
protected:
    BannersUITest() {
        WritePicture(ContentFolder() / "banners" / "own.png");
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
        WritePicture(Banners::GetDiskPath("cached"));
        // A file in the cache is not enough: this one holds text and the next no bytes, and both
        // must end like a banner without a file.
        EXPECT_TRUE(base::WriteFileAtomic(Banners::GetDiskPath("garbled"), "<html>503</html>"));
        EXPECT_TRUE(base::WriteFileAtomic(Banners::GetDiskPath("empty"), ""));
    }

    // A tile as the home's banner template makes it: a picture that is also the button.
    BannersUI& Tile() {
        // Every call adds another object, so the tiles of earlier cases stay under the root. The
        // two references are set by hand because no template fills them here.
        engine::Object& object = engine::Object::Create("Banner", &root);
        auto& tile = object.AddComponent<BannersUI>();
        tile.banner = engine::Ref<engine::ui::Image>(object.AddComponent<engine::ui::Image>());
        tile.button = engine::Ref<engine::ui::Button>(object.AddComponent<engine::ui::Button>());
        return tile;
    }
    // Reduces the sprite's path to its bare file name, so a path ending in banners/own.png gives
    // "own"; a tile without a sprite gives "none".
    static std::string Shown(const BannersUI& tile) {
        const auto& sprite = tile.banner->GetSprite();
        return sprite ? fs::path(sprite->path).filename().replace_extension().string() : "none";
    }

    engine::ui::SpriteLibrary sprites{assets};
    engine::Object& root = engine::Object::Create("Library");
    RecordingHome& home = root.AddComponent<RecordingHome>();
};

TEST_F(BannersUITest, ATileShowsTheGamesOwnPictureOrTheCachedOneAndStaysHiddenWithout) {
    struct Case {
        const char* img;
        bool shown;
        const char* picture;
    };
    for (const Case& c : {
             // The last name climbs out of the banner folder with "..", and must show nothing
             // although the plain name "cached" does.
             Case{"own", true, "own"},
             Case{"cached", true, "cached"},
             Case{"garbled", false, "none"},
             Case{"empty", false, "none"},
             Case{"absent", false, "none"},
             Case{"../cache/banners/cached", false, "none"},
         }) {
        lines->clear();
        BannersUI& tile = Tile();
        EXPECT_EQ(tile.Init({.img = c.img}), c.shown) << c.img;
        EXPECT_EQ(Shown(tile), c.picture) << c.img;
        // The comparison works both ways: a hidden tile must log the failure, and a shown one must
        // not.
        EXPECT_EQ(Logged("Couldn't load (banners/" + std::string(c.img) + ")"), !c.shown) << c.img;
    }
}

TEST_F(BannersUITest, ATapOpensTheBookOrTheAddressItsBannerNames) {
    struct Case {
        Banners::Banner banner;
        engine::Platform platform;
        std::vector<std::string> clicks;
        std::vector<std::string> opened;
        // Null means that the log is not looked at for this case.
        const char* warning;
    };
    // An anchor must start with "season_" and a number, which picks the book: season_6_volume
    // gives sunvara_6, while new_season_12 and season_x only give a warning. The closet case shows
    // that an address beside an anchor is not opened. A plain address is trimmed, and the
    // platform's own address is used on that platform alone.
    const std::vector<Case> cases = {
        {{.anchor = "season_4"}, engine::Platform::Android, {"clickBanner sunvara_4"}, {}, nullptr},
        {{.anchor = "new_season_12"},
         engine::Platform::Android,
         {},
         {},
         "--- BannersUI not valid anchor: new_season_12"},
        {{.anchor = "season_6_volume"}, engine::Platform::Android, {"clickBanner sunvara_6"}, {}, nullptr},
        {{.anchor = "season"}, engine::Platform::Android, {}, {}, "--- BannersUI not valid anchor: season"},
        {{.anchor = "season_x"}, engine::Platform::Android, {}, {}, "--- BannersUI not valid anchor: season_x"},
        {{.url = "https://a.example/x", .anchor = "closet"}, engine::Platform::Android, {}, {}, nullptr},
        {{.url = "  https://a.example/x \n"}, engine::Platform::Ios, {}, {"https://a.example/x"}, nullptr},
        {{.url_android = "https://a.example/android", .url_ios = "https://a.example/ios"},
         engine::Platform::Android,
         {},
         {"https://a.example/android"},
         nullptr},
        {{.url_android = "https://a.example/android", .url_ios = "https://a.example/ios"},
         engine::Platform::Ios,
         {},
         {"https://a.example/ios"},
         nullptr},
        {{.url_ios = "https://a.example/ios"}, engine::Platform::Android, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        host.SetPlatform(c.platform);
        home.clicks.clear();
        lines->clear();
        // The host keeps its addresses across cases, so only those past this count belong to the
        // tap below.
        const std::size_t openedBefore = host.OpenedAddresses().size();
        Banners::Banner banner = c.banner;
        // Every case borrows a picture that loads, since Init would otherwise return false and end
        // the test.
        banner.img = "own";
        BannersUI& tile = Tile();
        ASSERT_TRUE(tile.Init(banner));
        tile.button->Click();
        const std::string label = banner.anchor + banner.url + banner.url_android;
        EXPECT_EQ(home.clicks, c.clicks) << label;
        EXPECT_EQ(std::vector<std::string>(host.OpenedAddresses().begin() + static_cast<long>(openedBefore),
                                           host.OpenedAddresses().end()),
                  c.opened)
            << label;
        if (c.warning != nullptr) {
            EXPECT_TRUE(Logged(c.warning)) << label;
        }
    }
}

}  // namespace
}  // namespace core::testing
