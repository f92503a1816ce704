// Turns engine input events into calls on the interface's handlers. A press goes to the graphic on top under the
// pointer; each kind of call bubbles from there to the first object that handles it. A pointer that moves past the
// drag threshold starts a drag, which cancels the press when another object takes the drag (a button inside a
// scroll view). A click comes only when the press is released over the same click handler it began on.
//
// Keys: the back key (Escape) is known both as "went down this frame" and "is held". An input field may take the
// text focus: typed text and editing keys then go to it, and the back key closes it instead of going back.
#pragma once

#include <cstdint>
#include <map>

#include "engine/host/Input.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Component;
}  // namespace engine

namespace engine::ui {

class UiSystem;

class EventSystem {
public:
    // In drawable pixels: phones need a few for a finger's wobble.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10;

    explicit EventSystem(UiSystem& ui);

    // Called by the system at the start of each frame's input phase, then with every queued event.
    void BeginFrame();
    void Process(const InputEvent& event);

    bool BackPressed() const { return backPressed; }
    bool BackHeld() const { return backHeld; }
    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float pixels) { dragThreshold = pixels; }

    // The text focus: a component that also implements TextFocusHandler, or null to end editing.
    void SetTextFocus(Component* component);
    Component* TextFocus() const { return focus.Get(); }
    // Raised with true when text input should start (show the keyboard), false when it should stop.
    Event<bool> TextInputWanted;

    // Whether any pointer is pressed now.
    bool AnyPressed() const { return !presses.empty(); }

private:
    struct Press {
        PointerData data;
        Ref<Object> pressed;
        Ref<Component> down;
        Ref<Component> click;
        Ref<Component> drag;
        bool cancelled = false;
    };

    void OnPointer(const PointerEvent& event);
    void OnWheel(const WheelEvent& event);
    void OnKey(const KeyEvent& event);
    void Down(std::int64_t pointer, Vec2 position);
    void Move(Press& press, Vec2 position);
    void Up(std::int64_t pointer, Vec2 position);
    Object* HitObject(Vec2 worldPoint);

    UiSystem& ui;
    std::map<std::int64_t, Press> presses;
    Ref<Component> focus;
    float dragThreshold = DEFAULT_DRAG_THRESHOLD;
    bool backPressed = false;
    bool backHeld = false;
};

// The first live component at object or above it that implements the handler kind H.
template <class H>
Component* FindHandler(Object* object);

}  // namespace engine::ui
