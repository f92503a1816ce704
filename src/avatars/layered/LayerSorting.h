// The import's one order for the parts of a layered character: by name, ordinal, keeping the earlier order of
// equal names.
#pragma once

#include <algorithm>
#include <vector>

namespace core {

template <class Part>
void SortByName(std::vector<Part>& parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a._name < b._name; });
}

}  // namespace core
