// How widgets reach the text they show without knowing the graphic's kind: the rich-text Text, or any other
// graphic that implements WidgetText. Buttons, toggles, dropdowns and input fields find it among their children;
// the driver's list of what a tap would reach reads button labels through it too.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace engine::ui {

class Graphic;

// Where the caret stands: the foot of its line in the graphic's local space, and the line's height.
struct CaretPlace {
    Vec2 foot;
    float height = 0;
};

// For a graphic other than Text that shows text.
class WidgetText {
public:
    virtual ~WidgetText() = default;
    virtual const std::string& GetText() const = 0;
    virtual void SetText(std::string text) = 0;
    // The caret before the byte at index of the text (index == size: after the last character).
    virtual CaretPlace CaretAt(std::size_t index) const = 0;
    // The byte index nearest to a point in the graphic's local space, for placing the caret by a tap.
    virtual std::size_t IndexAt(Vec2 local) const = 0;
};

// Whether the graphic shows text (a Text or a WidgetText).
bool ShowsText(const Graphic& graphic);
// The text as written (markup included), or empty for a graphic that shows none.
std::string TextOf(const Graphic& graphic);
// The text as a player reads it: markup removed.
std::string ReadableTextOf(const Graphic& graphic);
void SetTextOf(Graphic& graphic, std::string text);
CaretPlace CaretOf(const Graphic& graphic, std::size_t byteIndex);
std::size_t IndexNear(const Graphic& graphic, Vec2 local);
// The first live graphic that shows text, at object or below it.
Graphic* FindTextGraphic(const Object& object);

}  // namespace engine::ui
