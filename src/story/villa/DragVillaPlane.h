// The villa picture under the player's finger: dragged sideways it follows with some inertia and stays within its
// clamp; when the map opens it pans once across the villa and ends on the side where most pins are.
//
// Its x positions are in map units: the first root's parent's space, a hundred canvas units to one, so that the
// clamp reads -3 to 3 whatever the picture's size. Presses reach it from anywhere on the picture, pins included:
// a drag that starts on a pin belongs to the picture, and the pin is not chosen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Object;
}

namespace core {

class DragVillaPlane : public engine::Component, public engine::ui::DragHandler {
public:
    static constexpr float CANVAS_UNITS_PER_MAP_UNIT = 100;
    // A target this close to the middle is ignored, and inertia below this stops.
    static constexpr float DEAD_ZONE = 0.05f;
    static constexpr float REST_SPEED = 0.005f;
    static constexpr float FOLLOW = 0.75f;

    // Where the opening pan ends: the side where most pins are.
    enum class PanEnd { Center = 0, Left = 1, Right = 2 };
    static PanEnd PanEndFor(const std::vector<std::string>& sides);

    // Starts the opening pan towards the side where most of these sides point.
    void MoveBackground(const std::vector<std::string>& sides);

    // The first root's x, in map units.
    float RootX() const;

    void OnPotentialDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;

    void Bind(engine::Fields& fields) override;

    std::vector<engine::Ref<engine::Object>> roots;
    engine::Vec3 zero;
    float minX = -3;
    float maxX = 3;
    float minX_4_3 = -2.5f;
    float maxX_4_3 = 2.5f;
    float accX = 0;
    float accScale = 0.25f;
    float accScaleDown = 0.9f;
    engine::Vec3 rootStart;
    engine::Vec3 accStart;
    bool firstTouchAnim = false;
    float dx = 0;
    engine::Vec3 finalX;
    bool isPressed = false;
    bool enable = true;
    float panDuration = 1.5f;
    float panLimit = 300;
    float panLimit_4_3 = 250;

protected:
    void OnEnable() override;
    void Update() override;
    void FixedStep() override;

private:
    // The pointer's world position (window pixels) in map units.
    engine::Vec3 ToMap(engine::Vec2 world) const;
    void Reset(engine::Vec2 pointer);
    void DragStep();
    void MoveRoots(float x);
    engine::Routine CR_Pan(PanEnd end);
    // Runs one leg of the opening pan; false when the pointer went down meanwhile.
    engine::Routine CR_PanLeg(float from, float to, float seconds);
    void SetPanX(float x);

    engine::Vec2 pointer;
    engine::RoutineHandle pan;
};

}  // namespace core
