// How widgets reach the text they show, without knowing the text graphic's kind: a graphic that shows text
// implements this, and buttons, toggles, dropdowns and input fields find it among their children. The driver's
// list of what a tap would reach reads button labels through it too.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Math.h"

namespace engine::ui {

// Where the caret stands: the foot of its line in the graphic's local space, and the line's height.
struct CaretPlace {
    Vec2 foot;
    float height = 0;
};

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

}  // namespace engine::ui
