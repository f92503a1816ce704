// The wardrobe's remote price override: a JSON object from book key to {"closetPrices": {dot key: gems}}. A price
// found here wins over the one in the book's information.
#pragma once

#include <string_view>

namespace core {

class ClosetConfig {
public:
    static constexpr std::string_view PRICES = "closetPrices";

    // Replaces the override with the parsed text; an empty text keeps the one held, and a text that does not
    // parse drops it.
    static void LoadJson(std::string_view text);
    // The override's price of the item in the current book, whatever book the caller asks about; -1 when the
    // override has no number for it.
    static int GetPrice(std::string_view dotKey);
};

}  // namespace core
