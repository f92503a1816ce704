// The input the game gets from its window, as plain engine events: pointers (mouse and touch alike), the wheel,
// the keys an interface needs, typed text, and the window's life cycle.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

// The mouse's pointer id; touches use the system's finger ids, which are not negative.
constexpr std::int64_t MOUSE_POINTER = -1;

enum class PointerPhase { Down, Move, Up };

// A press, drag or release of the left mouse button or of a finger. Moves come only while pressed.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    std::int64_t pointer = MOUSE_POINTER;
    // Drawable pixels, y down.
    Vec2 position;
};

struct WheelEvent {
    // Notches; positive y scrolls up (away from the user), positive x to the right.
    Vec2 delta;
    // Where the mouse is, in drawable pixels, y down.
    Vec2 position;
};

// Escape is the phone's back key.
enum class Key { Escape, Enter, Backspace, Delete, Left, Right, Home, End, Tab, A, C, V, X };

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

struct KeyEvent {
    bool down = true;
    Key key = Key::Escape;
    // A key held down sends more downs, marked as repeats.
    bool repeat = false;
    Modifiers modifiers;
};

// Typed text, UTF-8, while text input is on.
struct TextEvent {
    std::string text;
};

enum class Lifecycle {
    Minimised,       // the game pauses
    Restored,        // the game resumes
    CloseRequested,  // the game quits
};

struct LifecycleEvent {
    Lifecycle what = Lifecycle::CloseRequested;
};

struct ResizeEvent {
    PixelSize windowSize;
    PixelSize drawableSize;
};

using InputEvent = std::variant<PointerEvent, WheelEvent, KeyEvent, TextEvent, LifecycleEvent, ResizeEvent>;

}  // namespace engine
