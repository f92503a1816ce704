// A character card: a short text card about one character that the story hands out, a lower-case key and a few
// lines. It travels as one packed text, the key and the lines joined by ";". The home screen's character pages
// pair each card with the character's story state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct NarrativeVarMarovan;

struct BookCharacterCard {
    std::string keyName;
    std::vector<std::string> lines;

    // Splits at every ";" and trims each piece; the first, lower-cased, is the key, the others the lines (empty
    // ones kept).
    static BookCharacterCard CreateFromCSV(std::string_view pack);
    // Nothing when the text is not a JSON object.
    static std::optional<BookCharacterCard> CreateFromJSON(std::string_view json);
    // The line, or empty text outside the list.
    std::string GetLine(long index) const;
    std::string GetPack() const;
};

// A cast member on the character pages: its card, absent until the story has handed one out, and its story state
// (affinity, couple) from the book's stored variables.
struct LibraryCharacterCard {
    std::optional<BookCharacterCard> card;
    std::shared_ptr<NarrativeVarMarovan> narrativeInfo;
};

}  // namespace core
