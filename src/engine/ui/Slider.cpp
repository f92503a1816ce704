/*
 * Turns a press or drag into a fraction of the track, the fraction into a value, and the value
 * into anchors for the fill and the handle. Value changes made through the setters meet in Set,
 * which limits, rounds, stores and shows the value before it tells listeners. The direction is
 * resolved into an axis and a reversal, applied once when reading the pointer and once when
 * showing.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<Slider>("Slider");
}  // namespace

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Normalised() const {
    // An empty range, such as 5 to 5, would divide by zero; it counts as the least end.
    return maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0;
}

void Slider::SetNormalised(float fraction) {
    SetValue(Lerp(minValue, maxValue, std::clamp(fraction, 0.0f, 1.0f)));
}

void Slider::SetValue(float wanted) {
    Set(wanted, true);
}

void Slider::SetValueQuietly(float wanted) {
    Set(wanted, false);
}

void Slider::SetRange(float least, float greatest) {
    minValue = std::min(least, greatest);
    maxValue = std::max(least, greatest);
    // The old value may lie outside the new range: 8 in a range cut to 0 to 5 becomes 5, and
    // listeners hear of it.
    Set(value, true);
}

void Slider::Set(float wanted, bool tell) {
    wanted = std::clamp(wanted, minValue, maxValue);
    if (wholeNumbers) {
        wanted = std::round(wanted);
    }
    const bool changed = wanted != value;
    value = wanted;
    // Shown even when the value is the same, because a new range moves the fraction: 5 is half of
    // 0 to 10 but a quarter of 0 to 20.
    ShowValue();
    if (changed && tell) {
        RaiseAndCall(GetObject(), onValueChanged, calls, value);
    }
}

void Slider::ShowValue() {
    const int axis = Axis();
    // A fraction of 0.25 from right to left gives 0.75: the fill spans 0.75 to 1 and the handle
    // sits at 0.75.
    const float shown = Reversed() ? 1 - Normalised() : Normalised();
    if (Object* filled = fill.Get()) {
        Transform& transform = filled->GetTransform();
        const float low = Reversed() ? shown : 0;
        const float high = Reversed() ? 1 : shown;
        transform.SetAnchorMin(WithAlong(transform.AnchorMin(), axis, low));
        transform.SetAnchorMax(WithAlong(transform.AnchorMax(), axis, high));
    }
    if (Object* knob = handle.Get()) {
        Transform& transform = knob->GetTransform();
        transform.SetAnchorMin(WithAlong(transform.AnchorMin(), axis, shown));
        transform.SetAnchorMax(WithAlong(transform.AnchorMax(), axis, shown));
    }
}

void Slider::SetFromPointer(Vec2 worldPoint) {
    // The track is the handle's parent (or the fill's), whose width the handle travels.
    const Object* track = handle ? handle->Parent() : fill ? fill->Parent() : nullptr;
    const Transform& transform = track != nullptr ? track->GetTransform() : GetTransform();
    const Rect rect = transform.LocalRect();
    const Vec2 local = transform.WorldToLocal().Apply(worldPoint);
    const int axis = Axis();
    const float length = Along(rect.Size(), axis);
    if (length <= 0) {
        return;
    }
    // On a track from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75. Points past either end
    // are held to that end.
    const float fraction = std::clamp((Along(local, axis) - Along(rect.Min(), axis)) / length, 0.0f, 1.0f);
    SetNormalised(Reversed() ? 1 - fraction : fraction);
}

void Slider::OnPointerDown(PointerData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnDrag(PointerData& data) {
    if (IsInteractable()) {
        SetFromPointer(data.position);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Bind exposes the raw members, so a value set that way is limited and shown here, without an
    // event.
    Set(value, false);
}

void Slider::Bind(Fields& fields) {
    Selectable::Bind(fields);
    fields.Add("minValue", minValue)
        .Add("maxValue", maxValue)
        .Add("value", value)
        .Add("wholeNumbers", wholeNumbers)
        .Add("direction", direction)
        .Add("fill", fill)
        .Add("handle", handle);
    BindCalls(fields, "onChanged", calls);
}

}  // namespace engine::ui
