// A pointer that bobs up and down (or side to side) beside what the player should tap next.
#pragma once

#include "base/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class SelectionArrow : public engine::Component {
public:
    enum class AxisMovement { Vertical = 0, Horizontal = 1, None = 2 };

    void Show(engine::Object* newParent, AxisMovement movement, float fixedX, float fixedY);
    void reParent(engine::Object* newParent, AxisMovement movement, float fixedX, float fixedY);
    void Hide();
    // Draws the arrow above everything else and lets it take taps.
    void TopFocusCanvas();

    void Bind(engine::Fields& fields) override;

    float yScale = 5;
    float xScale = 5;
    float timeScale = 0.2f;
    engine::Ref<engine::Object> newParent;
    AxisMovement movement = AxisMovement::Vertical;

protected:
    void FixedStep() override;

private:
    // Takes the arrow's place as its rest, where it bobs about.
    void Rest();

    engine::Vec3 p;
    // The rest as placed against its anchors, which stays right when the screen's layout resizes the parent.
    engine::Vec2 restAnchored;
    bool isInitialized = false;
    float t = 0;
};

constexpr auto EnumNames(SelectionArrow::AxisMovement) {
    using M = SelectionArrow::AxisMovement;
    return std::to_array<base::EnumEntry<M>>(
        {{M::Vertical, "Vertical"}, {M::Horizontal, "Horizontal"}, {M::None, "None"}});
}

}  // namespace core
