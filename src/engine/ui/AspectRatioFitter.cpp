/*
 * Resizes its object during layout so that width over height matches a ratio. Arrange is called
 * with an axis, 0 for the width and 1 for the height, and each mode acts on just one of them.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<AspectRatioFitter>("AspectRatioFitter");
}  // namespace

void AspectRatioFitter::SetAspect(AspectMode value, float ratio) {
    mode = value;
    aspectRatio = ratio;
    GetWorld().NoteChange();
}

void AspectRatioFitter::Arrange(int axis) {
    // The ratio is used as a divisor below, so zero or less leaves the rectangle alone.
    if (aspectRatio <= 0) {
        return;
    }
    Transform& transform = GetTransform();
    const Vec2 size = transform.LocalRect().Size();
    switch (mode) {
        case AspectMode::None: return;
        case AspectMode::WidthControlsHeight:
            // The height follows the width: 300 wide at a ratio of 1.5 gives 200.
            if (axis == 1) {
                SetSizeAlong(transform, 1, size.x / aspectRatio);
            }
            return;
        case AspectMode::HeightControlsWidth:
            if (axis == 0) {
                SetSizeAlong(transform, 0, size.y * aspectRatio);
            }
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            const Object* parent = GetObject().Parent();
            // Both sides are set in one go, on the height's pass.
            if (axis != 1 || parent == nullptr) {
                return;
            }
            const Vec2 room = parent->GetTransform().LocalRect().Size();
            if (room.x <= 0 || room.y <= 0) {
                return;
            }
            // Wider room than the ratio: fitting is bound by the height, enveloping by the width.
            const bool byHeight = (room.x / room.y > aspectRatio) == (mode == AspectMode::FitInParent);
            // In a room of 400 by 200 at ratio 1, fitting gives 200 by 200 and enveloping gives
            // 400 by 400.
            const Vec2 wanted = byHeight ? Vec2{room.y * aspectRatio, room.y} : Vec2{room.x, room.x / aspectRatio};
            transform.SetAnchors({0, 0}, {1, 1});
            // With the anchors on the parent's corners, the size delta is the difference from the
            // parent's size: (-200, 0) when fitting in that example.
            transform.SetSizeDelta(wanted - room);
            transform.SetAnchoredPosition({0, 0});
            return;
        }
    }
}

void AspectRatioFitter::Bind(Fields& fields) {
    LayoutController::Bind(fields);
    fields.Add("aspectMode", mode).Add("aspectRatio", aspectRatio);
}

}  // namespace engine::ui
