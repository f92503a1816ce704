// Small readings of a story command's words that several commands share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The words as a JSON list, as the story player's failure messages quote them.
std::string WordsAsJson(const std::vector<std::string>& words);
// A whole number written in decimal with an optional sign, blanks around it allowed; nothing for any other text.
std::optional<int> WholeNumber(std::string_view text);

}  // namespace core
