// Keeps a panel inside the screen's safe area: its anchors follow the safe area, re-read whenever it changes.
// A bottom inset of more than 50 pixels (a home indicator) is given a quarter more room.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace core {

class SafeAreaPadding : public engine::Component {
public:
    static constexpr float TALL_INSET = 50;
    static constexpr float TALL_INSET_FACTOR = 1.25f;

    void Refresh(engine::Rect area);
    // Sets the panel's anchors from a rectangle in screen pixels, unless one of them would be negative.
    void ApplySafeArea(engine::Rect area);

    engine::Ref<engine::Object> Panel;
    engine::Rect safeArea;

protected:
    void Wake() override;
    void OnEnable() override;
    void FixedStep() override;
};

}  // namespace core
