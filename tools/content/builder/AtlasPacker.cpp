/*
 * Places rectangles on as few square pages as a greedy search finds, keeping a skyline for each
 * page: the outline of what is already filled. PackRectangles takes the rectangles from tallest to
 * lowest, asks each open page in turn for a place, and opens a new page when none has room.
 * Skyline::Find only looks, and Skyline::Add then raises the outline, so the two are called in
 * pairs. CheckFits runs before either, which is why a place on a fresh page can be taken for
 * granted.
 */
#include "tools/content/builder/AtlasPacker.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace content {

namespace {

// The segments run from left to right and together cover the whole width from 0 to side, without
// gaps or overlaps. Each one's y is the first free row above it. FitAt and Add rely on this order.
class Skyline {
public:
    explicit Skyline(int side) : side(side), segments{{0, 0, side}} {}

    // The lowest place for the rectangle, leftmost among equals, or nothing when it does not fit.
    std::optional<PackPlace> Find(const PackSize& size) const {
        std::optional<PackPlace> best;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const std::optional<int> y = FitAt(i, size);
            // The height is the same on both sides, so this compares y alone. The strict < keeps
            // the earlier, more leftward place on a tie. The page is left at 0 for the caller to
            // fill in.
            if (y && (!best || *y + size.height < best->y + size.height)) {
                best = PackPlace{0, segments[i].x, *y};
            }
        }
        return best;
    }

    // The place must come from Find for the same size, with no other Add in between, because its x
    // has to be the start of a segment. On an empty page 100 wide, adding 30x20 at 0 leaves the
    // segments {0, 20, 30} and {30, 0, 70}.
    void Add(const PackPlace& place, const PackSize& size) {
        const auto at =
            std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.x == place.x; });
        // Inserting may move the vector's storage, so the code goes on from the returned iterator
        // and not from at.
        auto next = segments.insert(at, Segment{place.x, place.y + size.height, size.width}) + 1;
        const int right = place.x + size.width;
        // The segments now under the new one shrink from the left, or go.
        while (next != segments.end() && next->x < right) {
            const int overlap = right - next->x;
            if (overlap >= next->width) {
                next = segments.erase(next);
            } else {
                next->x += overlap;
                next->width -= overlap;
                break;
            }
        }
        MergeLevels();
    }

private:
    struct Segment {
        int x;
        int y;
        int width;
    };

    std::optional<int> FitAt(std::size_t index, const PackSize& size) const {
        if (segments[index].x + size.width > side) {
            return std::nullopt;
        }
        // The rectangle rests on the highest segment below it. Over segments of width 30 at y 20
        // and width 70 at y 0, a width of 50 starting at the first gives y 20. The check on the
        // right edge keeps this walk inside the list.
        int y = 0;
        for (int left = size.width; left > 0; left -= segments[index++].width) {
            y = std::max(y, segments[index].y);
        }
        if (y + size.height > side) {
            return std::nullopt;
        }
        return y;
    }

    void MergeLevels() {
        for (std::size_t i = 1; i < segments.size();) {
            if (segments[i].y == segments[i - 1].y) {
                segments[i - 1].width += segments[i].width;
                // i stays where it is after a merge, so the widened segment is compared with its
                // new neighbour too.
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    int side;
    std::vector<Segment> segments;
};

void CheckFits(const PackSize& size, int pageSide) {
    // Empty and negative sizes are refused as well, since the skyline needs segments with a real
    // width.
    if (size.width > pageSide || size.height > pageSide || size.width <= 0 || size.height <= 0) {
        throw std::invalid_argument(std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    " does not fit a page of " + std::to_string(pageSide));
    }
}

}  // namespace

std::vector<PackPlace> PagePerRectangle(std::span<const PackSize> sizes, int pageSide) {
    std::vector<PackPlace> places;
    for (const PackSize& size : sizes) {
        CheckFits(size, pageSide);
        // The size before the push is the page number, so the pages count up from 0.
        places.push_back({static_cast<int>(places.size()), 0, 0});
    }
    return places;
}

std::vector<PackPlace> PackRectangles(std::span<const PackSize> sizes, int pageSide) {
    // Only indices are sorted, so each place can be stored at its rectangle's position in the
    // input.
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Height decides first, then width: 40x50 comes before 60x40. The stable sort keeps equal
        // sizes in the order given, so the same input packs the same way each time.
        return std::pair(sizes[a].height, sizes[a].width) > std::pair(sizes[b].height, sizes[b].width);
    });

    std::vector<PackPlace> places(sizes.size());
    std::vector<Skyline> pages;
    for (const std::size_t index : order) {
        const PackSize& size = sizes[index];
        CheckFits(size, pageSide);
        bool placed = false;
        // Earlier pages are tried again for every rectangle, so small ones can fill the room that
        // large ones left.
        for (std::size_t page = 0; page < pages.size() && !placed; ++page) {
            if (const std::optional<PackPlace> place = pages[page].Find(size)) {
                pages[page].Add(*place, size);
                places[index] = {static_cast<int>(page), place->x, place->y};
                placed = true;
            }
        }
        if (!placed) {
            Skyline& page = pages.emplace_back(pageSide);
            // CheckFits has passed and the page is empty, so Find must yield a place here.
            const PackPlace place = *page.Find(size);
            page.Add(place, size);
            places[index] = {static_cast<int>(pages.size() - 1), place.x, place.y};
        }
    }
    return places;
}

}  // namespace content
