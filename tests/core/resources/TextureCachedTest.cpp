/*
 * Checks how a skeleton page gets from a material's name to a shared texture, and how a picture
 * decoded ahead of time is handed over to that load. Pages are found through the same lookup as
 * other resources, so a registered package replaces a built-in page. The tests tell sources apart
 * by picture size, 4 or 8 pixels a side, and watch the shared cache's load counter for work done
 * twice. A picture read ahead waits in the sprite library until a load takes it, it grows too old
 * or the content is mounted again.
 */
#include "core/resources/ResourcesEx.h"
#include "core/resources/TextureCached.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/PageCache.h"
#include "tests/core/resources/PagesFixture.h"

namespace core::testing {
namespace {

using engine::skeleton::PageCache;

TEST(TextureCachedName, CutsTheAtlasPrefixAndTheInstanceSuffix) {
    // For "hero_page2 (Instance)" the atlas prefix "hero_" and the suffix go, which leaves
    // "page2". A space left at the front is trimmed too, and a name without the prefix keeps its
    // start.
    const struct {
        std::string_view material;
        std::string_view atlas;
        std::string_view page;
    } cases[] = {{"hero_page2 (Instance)", "hero_", "page2"},
                 {"hero_ page3", "hero_", "page3"},
                 {"hero_Material (Instance)", "hero_", "Material"},
                 {"Other (Instance)", "hero_", "Other"},
                 {" page4 (Instance)", "", "page4"},
                 {"Material", "", "Material"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextureCached::PageName(c.material, c.atlas), c.page) << c.material;
    }
}

TEST_F(PagesTest, APageLoadsThroughTheContentAndADownloadedPackageWins) {
    AddPage("Avatars/SP/page1.png", 4);
    // The folder and the cut name make the path: "Avatars/SP" and "page1" give "Avatars/SP/page1",
    // with no extension.
    TextureCached builtIn("hero_page1 (Instance)", "Avatars/SP", "hero_");
    EXPECT_EQ(builtIn.textureName, "Avatars/SP/page1");
    EXPECT_TRUE(builtIn.referenced);
    ASSERT_TRUE(builtIn.textureData);
    EXPECT_EQ(builtIn.textureData->Size(), (engine::PixelSize{4, 4}));
    TextureCached again("hero_page1 (Instance)", "Avatars/SP", "hero_");
    EXPECT_EQ(again.textureData, builtIn.textureData) << "one texture per file while held";

    // Eight pixels a side against four, so the size tells which file was loaded. The 4-pixel
    // texture is still held at this point, so the cache has to keep the two files apart.
    WritePage(host.Root() / "book" / "Avatars/SP/page1.png", 8, 0, 255);
    ASSERT_TRUE(ResourcesEx::Register("book", std::make_shared<engine::FolderSource>("book", host.Root() / "book")));
    TextureCached downloaded("hero_page1 (Instance)", "Avatars/SP", "hero_");
    ASSERT_TRUE(downloaded.textureData);
    EXPECT_EQ(downloaded.textureData->Size(), (engine::PixelSize{8, 8}));
}

TEST_F(PagesTest, AMissingPageIsBlackAndAReleasedOneLoadsAgainOnReuse) {
    TextureCached missing("hero_page9 (Instance)", "Avatars/SP", "hero_");
    EXPECT_TRUE(
        Logged(" ! Unable to load Texture from Material [hero_page9 (Instance)] Texture [Avatars/SP/page9] Path "
               "[Avatars/SP]"));
    ASSERT_TRUE(missing.textureData);
    // A missing page gets the cache's shared black texture and not null, so there is still
    // something to draw with.
    EXPECT_EQ(missing.textureData, PageCache::Shared().Black());

    AddPage("Avatars/SP/page1.png");
    TextureCached page("hero_page1 (Instance)", "Avatars/SP", "hero_");
    // A weak pointer, because a shared one would keep the texture alive and Release could not free
    // it.
    const std::weak_ptr<engine::render::Texture> first = page.textureData;
    // The counter belongs to the shared cache and runs on across tests, so only differences from a
    // value taken here mean anything.
    const int loads = PageCache::Shared().Loads();
    page.referenced = false;
    page.Reuse();
    EXPECT_TRUE(page.referenced);
    EXPECT_EQ(PageCache::Shared().Loads(), loads) << "a page still held is not read again";

    page.Release();
    EXPECT_EQ(page.textureData, nullptr);
    EXPECT_TRUE(first.expired()) << "released, the texture is freed";
    page.Reuse();
    ASSERT_TRUE(page.textureData);
    EXPECT_EQ(PageCache::Shared().Loads(), loads + 1);
}

// A page read ahead, then written over in the content: what the loader shows says whether it was decoded again.
class PageAheadTest : public PagesTest {
protected:
    static constexpr std::string_view PAGE = "Avatars/SP/page1";
    static constexpr std::string_view FILE = "Avatars/SP/page1.png";

    PageAheadTest() { AddPage(FILE, 4); }
    // Replaces the 4-pixel red page by an 8-pixel blue one without mounting the content again, so
    // a picture already read ahead stays usable.
    void WriteOver() { WritePage(ContentFolder() / FILE, 8, 0, 255); }
    // The page must exist, as the result of Find is dereferenced unchecked. The constructor has
    // added it.
    static std::string Key() { return PageCache::Key(*ResourcesEx::Find(PAGE, ResourcesEx::Kind::Picture)); }
    static TextureCached Load() { return {"hero_page1 (Instance)", "Avatars/SP", "hero_"}; }
};

TEST_F(PageAheadTest, APageWantedWhileReadAheadIsTakenFromItsDecoderAsOneTexture) {
    PageAhead ahead{std::string(PAGE), 0};
    ahead.Read();
    WriteOver();
    const int loads = PageCache::Shared().Loads();
    const TextureCached page = Load();
    ASSERT_TRUE(page.textureData);
    EXPECT_EQ(page.textureData->Size(), (engine::PixelSize{4, 4})) << "the picture read ahead, not decoded again";
    EXPECT_FALSE(ahead.Pending());
    // The second load shares the texture because page still holds it. Both loads together raise
    // the counter by one, for the picture taken from the read-ahead.
    EXPECT_EQ(Load().textureData, page.textureData);
    EXPECT_EQ(PageCache::Shared().Loads(), loads + 1);

    ahead.Read();
    EXPECT_FALSE(sprites.TakeReadAhead(Key())) << "a page held is not read ahead again";
}

TEST_F(PageAheadTest, AReadAheadNobodyTakesIsLetGoOfAndLeavesNothingBehind) {
    PageAhead ahead{std::string(PAGE), 0};
    ahead.Read();
    // Asked for again half-way, it is kept as long again.
    for (int frame = 0; frame < engine::ui::SpriteLibrary::READ_AHEAD_FRAMES; ++frame) {
        sprites.EndFrame();
        if (frame == engine::ui::SpriteLibrary::READ_AHEAD_FRAMES / 2) {
            ahead.Read();
        }
    }
    // The first loop ran the full limit of frames, but the second Read restarted the count
    // half-way, so the picture is still there.
    EXPECT_TRUE(sprites.KeepReadingAhead(Key()));
    // One frame more than the limit, so the picture is dropped even if the call above counted as
    // asking again.
    for (int frame = 0; frame <= engine::ui::SpriteLibrary::READ_AHEAD_FRAMES; ++frame) {
        sprites.EndFrame();
    }
    EXPECT_FALSE(ahead.Pending());
    EXPECT_FALSE(sprites.TakeReadAhead(Key()));
    WriteOver();
    const TextureCached page = Load();
    ASSERT_TRUE(page.textureData);
    EXPECT_EQ(page.textureData->Size(), (engine::PixelSize{8, 8})) << "read from the content as it is now";
}

// A package that replaces the content under the same name names its page by the same key: the page read ahead
// from the files before is not what the loader shows.
TEST_F(PageAheadTest, APageReadAheadBeforeItsContentWasReplacedIsReadAgain) {
    PageAhead ahead{std::string(PAGE), 0};
    ahead.Read();
    const std::string before = Key();
    // Unlike WriteOver this mounts the content again, which drops the read-ahead even though the
    // key stays the same.
    AddPage(FILE, 8);
    ASSERT_EQ(Key(), before) << "the same key";
    EXPECT_FALSE(ahead.Pending());
    const TextureCached page = Load();
    ASSERT_TRUE(page.textureData);
    EXPECT_EQ(page.textureData->Size(), (engine::PixelSize{8, 8})) << "the replacing content's page";
}

TEST_F(PageAheadTest, APageTheContentLacksIsNotReadAhead) {
    PageAhead missing{"Avatars/SP/page9", 0};
    missing.Read();
    EXPECT_FALSE(missing.Pending());
}

}  // namespace
}  // namespace core::testing
