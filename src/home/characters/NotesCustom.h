// A book's own notes panel on the bio page, filled from the character's card: each text whose object name ends in
// "tx" takes what its name asks for ("nameTx" the character's name, "line0Tx" to "line2Tx" the card's lines).
#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "home/library/BookCharacterCard.h"

namespace core {

class NotesCustom : public engine::Component {
public:
    // Nothing without a card.
    void Init(const BookCharacterCard* card);

    std::optional<BookCharacterCard> card;
};

}  // namespace core
