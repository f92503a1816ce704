// The lists of offer names kept in stored preferences (bought, selected, shown): names joined by ",", that only
// grow. Membership is a test on the whole text, so a name contained in a listed one counts as listed.
#pragma once

#include <string_view>

namespace core::StoredNames {

// The stored text is not empty and contains the name.
bool Contains(std::string_view key, std::string_view name);
// Adds the name at the end of the list and saves the preferences; false when they could not be stored.
bool Append(std::string_view key, std::string_view name);

}  // namespace core::StoredNames
