/*
 * Turns input events into calls on the components under the pointer or in text focus. Each pointer
 * has its own Press from Down to Up, which remembers the handlers found at the press, so later
 * moves go to them even when the pointer has left their objects. They are held by Ref and checked
 * by Send before each call, since a handler may vanish or be disabled in between. Text goes to the
 * focused component, and so do keys, which reach the back button only when nothing has focus.
 */
#include "engine/ui/EventSystem.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

template <class H>
Component* FindHandler(Object* object) {
    // The nearest live handler wins; a disabled one is passed over and the climb goes on, so a
    // press on a label can reach the button around it.
    for (Object* at = object; at != nullptr; at = at->Parent()) {
        for (H* handler : at->GetComponents<H>()) {
            auto* component = dynamic_cast<Component*>(handler);
            if (component != nullptr && component->IsActiveAndEnabled()) {
                return component;
            }
        }
    }
    return nullptr;
}

// The template's body is in this .cpp, so other source files can link only against the kinds
// instantiated here; a new kind needs its own line.
template Component* FindHandler<PointerDownHandler>(Object*);
template Component* FindHandler<PointerUpHandler>(Object*);
template Component* FindHandler<ClickHandler>(Object*);
template Component* FindHandler<DragHandler>(Object*);
template Component* FindHandler<ScrollHandler>(Object*);

namespace {

// Calls a handler of kind H held by ref, if it is still there and live, guarding the game from what it throws.
template <class H, class Call>
void Send(const Ref<Component>& ref, const char* what, Call call) {
    Component* component = ref.Get();
    if (component == nullptr || !component->IsActiveAndEnabled()) {
        return;
    }
    if (H* handler = dynamic_cast<H*>(component)) {
        // The name is put together before the call, so it does not depend on the object outliving
        // its handler.
        World::Guard([&] { call(*handler); }, std::string(what) + " on " + component->GetObject().Name());
    }
}

}  // namespace

EventSystem::EventSystem(UiSystem& ui) : ui(ui) {}

void EventSystem::BeginFrame() {
    // The press lasts one frame, so this must run before the frame's events are processed. The
    // held state carries over.
    backPressed = false;
}

void EventSystem::Process(const InputEvent& event) {
    if (const auto* pointer = std::get_if<PointerEvent>(&event)) {
        OnPointer(*pointer);
    } else if (const auto* wheel = std::get_if<WheelEvent>(&event)) {
        OnWheel(*wheel);
    } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
        OnKey(*key);
    } else if (const auto* text = std::get_if<TextEvent>(&event)) {
        // Without focus the cast of null gives null, and the text is dropped.
        if (auto* handler = dynamic_cast<TextFocusHandler*>(focus.Get())) {
            World::Guard([&] { handler->OnTextInput(text->text); }, "typing");
        }
    }
}

Object* EventSystem::HitObject(Vec2 worldPoint) {
    Graphic* hit = ui.Raycast(worldPoint);
    return hit != nullptr ? &hit->GetObject() : nullptr;
}

void EventSystem::OnPointer(const PointerEvent& event) {
    const Vec2 position = ScreenToWorld(ui.GetScreen(), event.position);
    switch (event.phase) {
        case PointerPhase::Down: Down(event.pointer, position); break;
        case PointerPhase::Move:
            if (auto found = presses.find(event.pointer); found != presses.end()) {
                Move(found->second, position);
            }
            break;
        case PointerPhase::Up: Up(event.pointer, position); break;
    }
}

void EventSystem::Down(std::int64_t pointer, Vec2 position) {
    if (presses.contains(pointer)) {
        Up(pointer, position);  // a lost release: end the old press first
    }
    Object* hit = HitObject(position);
    if (Component* focused = focus.Get(); focused != nullptr) {
        // A press anywhere but on the field being edited ends the editing.
        if (hit == nullptr || !(hit == &focused->GetObject() || hit->IsChildOf(focused->GetObject()))) {
            SetTextFocus(nullptr);
        }
    }
    // Stored even when nothing was hit, so later moves and the release find a press that simply
    // has no handlers.
    Press& press = presses[pointer];
    press = {};
    press.data.pointer = pointer;
    press.data.position = position;
    press.data.pressPosition = position;
    press.data.pressed = hit;
    press.pressed = hit;
    if (hit == nullptr) {
        return;
    }
    press.down = FindHandler<PointerDownHandler>(hit);
    press.click = FindHandler<ClickHandler>(hit);
    press.drag = FindHandler<DragHandler>(hit);
    Send<PointerDownHandler>(press.down, "a press", [&](PointerDownHandler& h) { h.OnPointerDown(press.data); });
    // Tells the drag handler of the press at once, before it is known whether the pointer will
    // travel far enough to drag.
    Send<DragHandler>(press.drag, "a drag", [&](DragHandler& h) { h.OnPotentialDrag(press.data); });
}

void EventSystem::Move(Press& press, Vec2 position) {
    press.data.delta = position - press.data.position;
    press.data.position = position;
    if (!press.data.dragging && press.drag) {
        // Measured from where the press began, not from the last move, so many small steps add up
        // to a drag.
        if ((position - press.data.pressPosition).Length() < dragThreshold) {
            return;
        }
        press.data.dragging = true;
        Send<DragHandler>(press.drag, "a drag", [&](DragHandler& h) { h.OnBeginDrag(press.data); });
        // Another object took the drag: the press is over for whatever heard it, and will not click.
        const bool sameObject = press.down && &press.down->GetObject() == &press.drag->GetObject();
        // A button inside a scrolling list is released here and loses its tap. When one object
        // hears both the press and the drag, the press goes on and may still end in a tap. With no
        // press handler at all the tap is cancelled too.
        if (!sameObject) {
            Send<PointerUpHandler>(press.down, "a release", [&](PointerUpHandler& h) { h.OnPointerUp(press.data); });
            press.down = nullptr;
            press.cancelled = true;
        }
    }
    // The move that starts a drag also delivers its first OnDrag, straight after OnBeginDrag.
    if (press.data.dragging) {
        Send<DragHandler>(press.drag, "a drag", [&](DragHandler& h) { h.OnDrag(press.data); });
    }
}

void EventSystem::Up(std::int64_t pointer, Vec2 position) {
    const auto found = presses.find(pointer);
    if (found == presses.end()) {
        return;
    }
    if (!(found->second.data.position == position)) {
        // A release somewhere new counts as a last move, so the drag gets its final step, and one
        // may even begin here.
        Move(found->second, position);
    }
    // Taken out of the map before any handler runs, so a handler that leads back here finds the
    // press already over.
    Press press = std::move(found->second);
    presses.erase(found);
    press.data.delta = {};
    Send<PointerUpHandler>(press.down, "a release", [&](PointerUpHandler& h) { h.OnPointerUp(press.data); });
    if (!press.cancelled && press.click) {
        Object* now = HitObject(position);
        // Compares handlers rather than hit objects: pressing a button's icon and releasing on its
        // label is still a tap. The search runs after OnPointerUp, so a handler disabled there
        // gets none.
        if (now != nullptr && FindHandler<ClickHandler>(now) == press.click.Get()) {
            Send<ClickHandler>(press.click, "a tap", [&](ClickHandler& h) { h.OnPointerClick(press.data); });
        }
    }
    if (press.data.dragging) {
        Send<DragHandler>(press.drag, "a drag", [&](DragHandler& h) { h.OnEndDrag(press.data); });
    }
}

void EventSystem::OnWheel(const WheelEvent& event) {
    const Vec2 position = ScreenToWorld(ui.GetScreen(), event.position);
    Object* hit = HitObject(position);
    if (hit == nullptr) {
        return;
    }
    PointerData data;
    data.position = position;
    data.pressPosition = position;
    data.scroll = event.delta;
    data.pressed = hit;
    // A wheel turn has no press behind it, so its handler is looked up afresh for each event.
    Send<ScrollHandler>(Ref<Component>(FindHandler<ScrollHandler>(hit)), "a scroll",
                        [&](ScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::OnKey(const KeyEvent& event) {
    if (auto* handler = dynamic_cast<TextFocusHandler*>(focus.Get())) {
        if (event.down) {
            World::Guard([&] { handler->OnKey(event); }, "an editing key");
        }
        // While a field is edited all keys stop here, releases included, so Escape does not also
        // act as back.
        return;
    }
    if (event.key == Key::Escape) {
        // Auto-repeat is ignored, so holding the key gives one press while backHeld stays true.
        if (event.down && !event.repeat) {
            backPressed = true;
        }
        backHeld = event.down;
    }
}

void EventSystem::SetTextFocus(Component* component) {
    if (component != nullptr && dynamic_cast<TextFocusHandler*>(component) == nullptr) {
        return;
    }
    Component* old = focus.Get();
    if (old == component) {
        return;
    }
    // Switched before the old field hears of it, so an OnFocusLost that clears the focus again
    // cannot come back to the same field.
    focus = component;
    if (auto* handler = dynamic_cast<TextFocusHandler*>(old)) {
        World::Guard([&] { handler->OnFocusLost(); }, "ending an edit");
    }
    // Raised only between no focus and some focus; going from one field to another keeps text
    // input on without a break.
    if ((old == nullptr) != (component == nullptr)) {
        TextInputWanted.Raise(component != nullptr);
    }
}

}  // namespace engine::ui
