#include "player/canvas/CommandWords.h"

#include "base/Json.h"
#include "base/Text.h"
#include "base/WholeNumber.h"

namespace core {

std::string WordsAsJson(const std::vector<std::string>& words) {
    base::JsonArray items(words.begin(), words.end());
    return base::Json(std::move(items)).Dump();
}

std::optional<int> WholeNumber(std::string_view text) {
    text = base::Trim(text);
    // The parse takes no plus sign; one before a minus makes no number.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return base::ParseWholeNumber<int>(text);
}

}  // namespace core
