// A slider: a value between a least and a greatest, set by pressing or dragging along its track. Its fill
// stretches to the value and its handle sits at it; the direction says which end is the least.
#pragma once

#include "base/Enum.h"
#include "engine/scene/Event.h"
#include "engine/ui/NamedCall.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr auto EnumNames(SliderDirection) {
    return std::to_array<base::EnumEntry<SliderDirection>>({{SliderDirection::LeftToRight, "left-to-right"},
                                                            {SliderDirection::RightToLeft, "right-to-left"},
                                                            {SliderDirection::BottomToTop, "bottom-to-top"},
                                                            {SliderDirection::TopToBottom, "top-to-bottom"}});
}

class Slider : public Selectable, public DragHandler {
public:
    Event<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float value);
    void SetValueQuietly(float value);
    void SetRange(float least, float greatest);
    // The value as a fraction of the range.
    float Normalised() const;
    void SetNormalised(float fraction);

    void OnPointerDown(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    void Set(float wanted, bool tell);
    void ShowValue();
    void SetFromPointer(Vec2 worldPoint);
    int Axis() const;
    bool Reversed() const;

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<Object> fill;
    Ref<Object> handle;
    NamedCalls calls;
};

}  // namespace engine::ui
