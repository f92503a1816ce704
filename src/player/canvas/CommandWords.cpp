#include "player/canvas/CommandWords.h"

#include <charconv>

#include "base/Json.h"
#include "base/Text.h"

namespace core {

std::string WordsAsJson(const std::vector<std::string>& words) {
    base::JsonArray items(words.begin(), words.end());
    return base::Json(std::move(items)).Dump();
}

std::optional<int> WholeNumber(std::string_view text) {
    text = base::Trim(text);
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);
    }
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

}  // namespace core
