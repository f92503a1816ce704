/*
 * Gives widgets one way to read, write and place a caret in text, whichever graphic shows it. Each
 * function tries Text first, then WidgetText, and otherwise falls back to a neutral answer.
 * Callers count in bytes while Text answers by displayed character, so for a Text the helpers
 * convert between the two, taking the string as UTF-8.
 */
#include "engine/ui/WidgetText.h"

#include <cmath>

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// The line height a caret takes in an empty text, as a multiple of the text's size.
constexpr float CARET_LINE = 1.25f;

bool IsContinuation(char c) {
    // UTF-8 bytes after a character's first have 10 as their top bits: in "é" (C3 A9), A9 matches
    // and C3 does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// In "aéb", byte 3 is where b starts, and 2 characters come before it.
int CharactersBefore(const std::string& text, std::size_t byteIndex) {
    int count = 0;
    for (std::size_t i = 0; i < std::min(byteIndex, text.size()); ++i) {
        if (!IsContinuation(text[i])) {
            ++count;
        }
    }
    return count;
}

// The reverse of CharactersBefore: character 2 of "aéb" starts at byte 3. A number past the end
// gives the text's size.
std::size_t ByteOfCharacter(const std::string& text, int character) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuation(text[i])) {
            if (seen == character) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

CaretPlace EmptyCaret(const Text& text) {
    const Rect box = text.GetTransform().LocalRect();
    const TextSettings& settings = text.Settings();
    // Size 20 with line spacing 1 gives a caret 25 high. In a box from y 0 to 100, its foot is at
    // 75 for top alignment, 37.5 for middle and 0 for bottom.
    const float height = settings.size * CARET_LINE * settings.lineSpacing;
    float x = box.x;
    if (settings.alignment.horizontal == HorizontalAlignment::Center) {
        x = box.Center().x;
    } else if (settings.alignment.horizontal == HorizontalAlignment::Right) {
        x = box.XMax();
    }
    float y = box.YMax() - height;
    if (settings.alignment.vertical == VerticalAlignment::Middle) {
        y = box.Center().y - height / 2;
    } else if (settings.alignment.vertical == VerticalAlignment::Bottom) {
        y = box.y;
    }
    return {{x, y}, height};
}

CaretPlace CaretInText(const Text& text, std::size_t byteIndex) {
    const int count = text.DisplayedCharacterCount();
    const int before = CharactersBefore(text.GetText(), byteIndex);
    if (before < count) {
        // The caret stands at the left edge of the character that follows it. A character without
        // a rectangle of some height cannot place it.
        if (const auto rect = text.CharacterRect(before); rect && rect->height > 0) {
            return {{rect->x, rect->y}, rect->height};
        }
    }
    if (count > 0) {
        // Past the last displayed character, the caret takes the right edge of the one before it.
        if (const auto rect = text.CharacterRect(std::min(before, count) - 1); rect && rect->height > 0) {
            return {{rect->XMax(), rect->y}, rect->height};
        }
    }
    return EmptyCaret(text);
}

std::size_t IndexInText(const Text& text, Vec2 local) {
    const int count = text.DisplayedCharacterCount();
    int best = count;
    float bestDistance = INFINITY;
    for (int i = 0; i < count; ++i) {
        const auto rect = text.CharacterRect(i);
        if (!rect || rect->height <= 0) {
            continue;
        }
        // The line first, then the place along it.
        const float across = local.y < rect->y        ? rect->y - local.y
                             : local.y > rect->YMax() ? local.y - rect->YMax()
                                                      : 0;
        const float along = std::abs(local.x - rect->Center().x);
        const float distance = across * 1000 + along;
        if (distance < bestDistance) {
            bestDistance = distance;
            // A tap on the right half of a character puts the caret after it.
            best = local.x > rect->Center().x ? i + 1 : i;
        }
    }
    return ByteOfCharacter(text.GetText(), best);
}

}  // namespace

bool ShowsText(const Graphic& graphic) {
    return dynamic_cast<const Text*>(&graphic) != nullptr || dynamic_cast<const WidgetText*>(&graphic) != nullptr;
}

std::string TextOf(const Graphic& graphic) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        return text->GetText();
    }
    if (const auto* other = dynamic_cast<const WidgetText*>(&graphic)) {
        return other->GetText();
    }
    return {};
}

std::string ReadableTextOf(const Graphic& graphic) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        // Only Text has markup to remove; other graphics give their text as it is.
        return text->PlainText();
    }
    return TextOf(graphic);
}

void SetTextOf(Graphic& graphic, std::string value) {
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
        text->SetText(std::move(value));
    } else if (auto* other = dynamic_cast<WidgetText*>(&graphic)) {
        other->SetText(std::move(value));
    }
}

CaretPlace CaretOf(const Graphic& graphic, std::size_t byteIndex) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        return CaretInText(*text, byteIndex);
    }
    if (const auto* other = dynamic_cast<const WidgetText*>(&graphic)) {
        return other->CaretAt(byteIndex);
    }
    // Without text, the caret stands at the box's lower left corner, as tall as the box.
    const Rect box = graphic.GetTransform().LocalRect();
    return {{box.x, box.y}, box.height};
}

std::size_t IndexNear(const Graphic& graphic, Vec2 local) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        return IndexInText(*text, local);
    }
    if (const auto* other = dynamic_cast<const WidgetText*>(&graphic)) {
        return other->IndexAt(local);
    }
    return 0;
}

Graphic* FindTextGraphic(const Object& object) {
    for (Graphic* graphic : object.GetComponentsInChildren<Graphic>()) {
        if (graphic->IsActiveAndEnabled() && ShowsText(*graphic)) {
            return graphic;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
