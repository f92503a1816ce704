/*
 * Builds a character card from packed text or from JSON, and packs it back into the same ";" form.
 */
#include "home/library/BookCharacterCard.h"

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Text.h"

namespace core {

BookCharacterCard BookCharacterCard::CreateFromCSV(std::string_view pack) {
    BookCharacterCard card;
    const std::vector<std::string> pieces = base::Split(pack, ';');
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string piece(base::Trim(pieces[i]));
        if (i == 0) {
            card.keyName = base::ToLower(piece);
        } else {
            card.lines.push_back(piece);
        }
    }
    return card;
}

std::optional<BookCharacterCard> BookCharacterCard::CreateFromJSON(std::string_view json) {
    const auto parsed = base::Json::TryParse(json);
    if (!parsed || !parsed->IsObject()) {
        return std::nullopt;
    }
    BookCharacterCard card;
    // Taken as written: unlike the packed form, JSON does not get its key lower-cased.
    card.keyName = parsed->GetString("keyName");
    for (const base::Json& line : (*parsed)["lines"].Items()) {
        // An entry that yields no text becomes an empty line, so the lines after it keep their
        // index.
        card.lines.push_back(base::JsonToString(line).value_or(""));
    }
    return card;
}

std::string BookCharacterCard::GetLine(long index) const {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    return index >= 0 && static_cast<std::size_t>(index) < lines.size() ? lines[static_cast<std::size_t>(index)]
                                                                        : std::string();
}

// A card with key "ana" and no lines still packs as "ana;".
std::string BookCharacterCard::GetPack() const {
    return keyName + ";" + base::Join(lines, ";");
}

}  // namespace core
