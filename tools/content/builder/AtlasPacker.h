// Packs rectangles into square pages with a skyline, bottom-left first: each rectangle goes where its top edge
// ends lowest. Used for atlas pages; the caller adds its padding to the sizes.
#pragma once

#include <span>
#include <vector>

namespace content {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlace {
    int page = 0;
    int x = 0;
    int y = 0;
};

// One place for each size, in the same order. Larger rectangles are placed first whatever the order given. Throws
// std::invalid_argument when a rectangle is larger than a page.
std::vector<PackPlace> PackRectangles(std::span<const PackSize> sizes, int pageSide);
// Each rectangle at the corner of a page of its own, in the order given; throws as PackRectangles does.
std::vector<PackPlace> PagePerRectangle(std::span<const PackSize> sizes, int pageSide);

}  // namespace content
