// The import's one order for the parts of a layered character: by name, ordinal, keeping the earlier order of
// equal names; and its last pass over a list of parts, each brought up to date and then the list put in order.
#pragma once

#include <algorithm>
#include <vector>

namespace core {

template <class Part>
void SortByName(std::vector<Part>& parts) {
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a._name < b._name; });
}

template <class Part, class Config>
void UpdateAndSort(std::vector<Part>& parts, const Config& config) {
    for (Part& part : parts) {
        part.Update(config);
    }
    SortByName(parts);
}

}  // namespace core
