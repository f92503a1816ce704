/*
 * Packs random rectangles onto square pages and checks the result by its properties instead of by
 * exact places: one place for each rectangle, inside its page, overlapping no other, and not
 * spread over too many pages. Each PackCase gives the number, the range of sides and the page size
 * for one run.
 */
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tools/content/builder/AtlasPacker.h"

namespace content {
namespace {

// The comparisons are strict, so rectangles that share an edge do not overlap: one at x 0 with
// width 10 and one at x 10 are apart.
bool Overlap(const PackPlace& a, const PackSize& as, const PackPlace& b, const PackSize& bs) {
    return a.page == b.page && a.x < b.x + bs.width && b.x < a.x + as.width && a.y < b.y + bs.height &&
           b.y < a.y + as.height;
}

struct PackCase {
    const char* name;
    int count;
    int smallest;
    int largest;
    int page;
};

class AtlasPackerTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(AtlasPackerTest, PlacesEveryRectangleInsideAPageWithoutOverlap) {
    const PackCase& test = GetParam();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(test.smallest, test.largest);
    std::vector<PackSize> sizes;
    sizes.reserve(test.count);
    for (int i = 0; i < test.count; ++i) sizes.push_back({side(random), side(random)});

    const std::vector<PackPlace> places = PackRectangles(sizes, test.page);

    // Asserted, since the loop below uses the same index for places and sizes.
    ASSERT_EQ(places.size(), sizes.size());
    int pages = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_GE(places[i].x, 0);
        EXPECT_GE(places[i].y, 0);
        EXPECT_LE(places[i].x + sizes[i].width, test.page) << i;
        EXPECT_LE(places[i].y + sizes[i].height, test.page) << i;
        pages = std::max(pages, places[i].page + 1);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(Overlap(places[i], sizes[i], places[j], sizes[j])) << i << " and " << j;
        }
    }
    // Skyline packing wastes some room, but not a page's worth for each rectangle.
    long area = 0;
    for (const PackSize& size : sizes) area += static_cast<long>(size.width) * size.height;
    // The division drops the fraction before doubling. Five rectangles of 256 by 256 fill five
    // pages and allow 11; the 40 icons cover at most 163840 of 262144 pixels, so they must fit on
    // one page.
    EXPECT_LE(pages, area / (static_cast<long>(test.page) * test.page) * 2 + 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AtlasPackerTest,
                         ::testing::Values(PackCase{"OnePageOfIcons", 40, 16, 64, 512},
                                           PackCase{"MixedSizesOverSeveralPages", 120, 8, 200, 512},
                                           PackCase{"PageSizedRectangles", 5, 256, 256, 256},
                                           PackCase{"ThinStrips", 60, 1, 300, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AtlasPacker, RefusesARectangleLargerThanAPage) {
    // The first rectangle fits, so a single one that is too wide is enough to refuse the whole
    // list.
    const std::vector<PackSize> sizes{{10, 10}, {300, 20}};
    EXPECT_THROW(PackRectangles(sizes, 256), std::invalid_argument);
}

}  // namespace
}  // namespace content
