// What a component implements to hear the pointer. The event system finds, for each kind, the first component at
// the tapped graphic or above it that implements that kind, is active and enabled, and calls it there only.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/host/Input.h"

namespace engine {
class Object;
}

namespace engine::ui {

// One pointer's press, as the handlers see it. Positions are in world coordinates (window pixels, y up).
struct PointerData {
    std::int64_t pointer = MOUSE_POINTER;
    Vec2 position;
    Vec2 pressPosition;
    // Movement since the last event of this pointer.
    Vec2 delta;
    // Wheel notches, positive y away from the user.
    Vec2 scroll;
    // Seconds of real time since the last drag event, for velocities.
    float deltaSeconds = 0;
    // The object whose graphic was hit when the press began.
    Object* pressed = nullptr;
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerData& data) = 0;
};

// Heard by whatever heard the down, when the pointer goes up or the press is taken over by a drag.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerData& data) = 0;
};

// A press released over the same handler that it began on, without having become a drag elsewhere.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(PointerData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // At the press, before the drag threshold is passed: a scroll view stops its coasting here.
    virtual void OnPotentialDrag(PointerData& /*data*/) {}
    virtual void OnBeginDrag(PointerData& /*data*/) {}
    virtual void OnDrag(PointerData& data) = 0;
    virtual void OnEndDrag(PointerData& /*data*/) {}
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerData& data) = 0;
};

// What holds the text focus: an input field, which hears typed text and editing keys.
class TextFocusHandler {
public:
    virtual ~TextFocusHandler() = default;
    virtual void OnTextInput(std::string_view utf8) = 0;
    virtual void OnKey(const KeyEvent& key) = 0;
    virtual void OnFocusLost() = 0;
};

}  // namespace engine::ui
