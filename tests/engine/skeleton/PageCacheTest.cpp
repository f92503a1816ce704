/*
 * Checks that a page cache shares one texture among its holders, lets it go when the last holder
 * does, and asks its loader again for a page that was dropped or could not be loaded. The loader
 * notes each name it is asked for, so a test can compare what was really loaded with what the
 * cache counts.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/PageCache.h"
#include "tests/engine/render/Offscreen.h"

namespace engine::skeleton {
namespace {

class PageCacheTest : public render::OffscreenTest {
protected:
    PageCache cache;
    std::vector<std::string> loaded;
    PageCache::Loader load = [this](std::string_view logical) -> std::shared_ptr<render::Texture> {
        loaded.emplace_back(logical);
        if (logical == "missing") {
            return nullptr;
        }
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        return Gpu().CreateTexture({1, 1}, texel);
    };
};

TEST_F(PageCacheTest, SharesAPageWhileHeldAndLetsItGoAfter) {
    auto first = cache.Get("avatar/body", load);
    auto second = cache.Get("avatar/body", load);
    auto other = cache.Get("avatar/face", load);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.LivePages(), 2);
    EXPECT_EQ(cache.Loads(), 2);

    first.reset();
    EXPECT_EQ(cache.LivePages(), 2);  // the second avatar still holds it
    second.reset();
    EXPECT_EQ(cache.LivePages(), 1);
    EXPECT_NE(cache.Get("avatar/body", load), nullptr);  // loaded again when wanted again
    EXPECT_EQ(loaded, (std::vector<std::string>{"avatar/body", "avatar/face", "avatar/body"}));
}

TEST_F(PageCacheTest, TriesAMissingPageAgain) {
    EXPECT_EQ(cache.Get("missing", load), nullptr);
    EXPECT_EQ(cache.Get("missing", load), nullptr);
    // A failed load counts as a load but leaves no live page, so two tries give 2 and 0.
    EXPECT_EQ(cache.Loads(), 2);
    EXPECT_EQ(cache.LivePages(), 0);
}

}  // namespace
}  // namespace engine::skeleton
