/*
 * Fills the text labels under a notes panel from a character's card, choosing the content by each
 * label's object name. Init keeps a copy of the card and walks the labels, and Filling maps a
 * lower-case name to its text or to nothing.
 */
#include "home/characters/NotesCustom.h"

#include <exception>
#include <string>

#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/characters/CastText.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NotesCustom>("NotesCustom");

constexpr std::string_view FILLED_SUFFIX = "tx";

// What a label of that lower-case name shows; nothing for a name the panel does not fill.
std::optional<std::string> Filling(const std::string& name, const BookCharacterCard& card) {
    if (name == "nametx") {
        return CastText::InGameName(card.keyName);
    }
    static constexpr std::string_view LINES[] = {"line0tx", "line1tx", "line2tx"};
    // The position in the table is the card's line number, so "Line1Tx", lowered to "line1tx",
    // gets GetLine(1).
    for (long index = 0; index < static_cast<long>(std::size(LINES)); ++index) {
        if (name == LINES[index]) {
            return card.GetLine(index);
        }
    }
    return std::nullopt;
}

}  // namespace

// A null card leaves both the stored card and the labels as they were.
void NotesCustom::Init(const BookCharacterCard* given) {
    if (given == nullptr) {
        return;
    }
    card = *given;
    try {
        for (engine::ui::Text* label : GetObject().GetComponentsInChildren<engine::ui::Text>(true)) {
            const std::string name = base::ToLower(label->GetObject().Name());
            if (!base::EndsWith(name, FILLED_SUFFIX)) {
                continue;
            }
            // A label such as "titletx" has the suffix but no filling, and keeps the text it was
            // laid out with.
            if (auto text = Filling(name, *card)) {
                label->SetText(std::move(*text));
            }
        }
    } catch (const std::exception&) {
        base::Log::Warning("Notes Custom Error with Card Key!");
    }
}

}  // namespace core
