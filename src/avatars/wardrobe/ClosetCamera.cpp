/*
 * Zooms the wardrobe view by scaling and shifting an interface root instead of moving a real
 * camera. Wake records the root's resting place and scale, SectionSelected starts one tween for
 * the size and one for the position, and each of their steps calls Apply. Apply works out the
 * transform from the resting values and the current size and position, so repeated calls do not
 * add up.
 */
#include "avatars/wardrobe/ClosetCamera.h"

#include "engine/motion/Animation.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ClosetCamera>("ClosetCamera");

constexpr std::string_view CLOSET_ZOOM_STATE = "NavigationClosetZoom";
constexpr std::string_view CREATION_ZOOM_STATE = "CharacterCreationZoom";
constexpr float POSITION_SECONDS = 1;

}  // namespace

// The face, the hair and what is worn near them are chosen close up.
bool ClosetCamera::isCloseViewSection(ClosetSection section) {
    switch (section) {
        case ClosetSection::hair:
        case ClosetSection::eyes:
        case ClosetSection::eyebrow:
        case ClosetSection::nose:
        case ClosetSection::mouth:
        case ClosetSection::tint:
        case ClosetSection::iris:
        case ClosetSection::lipstick:
        case ClosetSection::earrings:
        case ClosetSection::necklace:
        case ClosetSection::piercing: return true;
        default: return false;
    }
}

void ClosetCamera::SectionSelected(ClosetSection section) {
    const bool closeView = isCloseViewSection(section);
    if (myAnimation) {
        if (engine::motion::AnimationState* state =
                myAnimation->GetState(isCloset ? CLOSET_ZOOM_STATE : CREATION_ZOOM_STATE)) {
            // Zooming out plays the same clip backwards, which is why it has to start from the
            // clip's end. Without the component or the state, the tweens below still move the
            // view.
            state->speed = closeView ? 1 : -1;
            state->time = closeView ? 0 : state->Length();
            myAnimation->Play(state->name);
        }
    }
    zoomedIn = closeView;
    const float toSize = closeView ? zoomInValue : zoomOutValue;
    const engine::Vec3 toPosition = closeView ? zoomInPos : zoomOutPos;
    // Both running tweens must stop first, or they would go on writing size and position against
    // the new ones. The new ones start from the values reached so far, so a change of mind half
    // way does not jump.
    engine::motion::TweenSystem::Of().KillTweensOf(*this);
    const float fromSize = size;
    engine::motion::Tween::Number(*this, 0, 1, easeTime, [this, fromSize, toSize](float t) {
        size = fromSize + (toSize - fromSize) * t;
        Apply();
    }).SetEase(easeMode);
    const engine::Vec3 fromPosition = position;
    // The position has its own fixed duration, so it can arrive before or after the size when
    // easeTime is not one second.
    engine::motion::Tween::Number(*this, 0, 1, POSITION_SECONDS, [this, fromPosition, toPosition](float t) {
        position = fromPosition + (toPosition - fromPosition) * t;
        Apply();
    }).SetEase(easeMode);
}

engine::Object& ClosetCamera::View() const {
    return view ? *view : GetObject();
}

// A smaller size takes in less of the room, so the view grows; the point looked at comes to where the
// zoomed-out view's point was.
void ClosetCamera::Apply() {
    // Guards the division below; the view then keeps its last place.
    if (size <= 0) {
        return;
    }
    // With a reference size of 4 and a size of 2 the scale is 2. A point 0.5 units right of the
    // zoomed-out one, at 100 pixels per unit, then shifts the root 100 pixels left.
    const float scale = referenceSize / size;
    engine::Transform& place = View().GetTransform();
    place.SetLocalScale({baseScale.x * scale, baseScale.y * scale, baseScale.z});
    const engine::Vec2 shift{(position.x - zoomOutPos.x) * pixelsPerUnit * scale,
                             (position.y - zoomOutPos.y) * pixelsPerUnit * scale};
    place.SetAnchoredPosition({basePosition.x - shift.x, basePosition.y - shift.y});
}

void ClosetCamera::Wake() {
    myAnimation = GetComponent<engine::motion::Animation>();
    // Falling back to the zoomed-out size makes that view's scale exactly 1, the root's own look.
    if (referenceSize <= 0) {
        referenceSize = zoomOutValue;
    }
    // Read before any Apply has changed the root; taken later, a zoomed state would become the
    // resting one.
    const engine::Transform& place = View().GetTransform();
    basePosition = place.AnchoredPosition();
    baseScale = place.LocalScale();
    size = zoomOutValue;
    position = zoomOutPos;
}

void ClosetCamera::Start() {
    if (myAnimation) {
        if (const engine::motion::AnimationState* state = myAnimation->GetState(zoom)) {
            zoomLength = state->Length();
        }
    }
}

void ClosetCamera::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("zoom", zoom)
        .Add("isCloset", isCloset)
        .Add("easeTime", easeTime)
        .Add("zoomInValue", zoomInValue)
        .Add("zoomInPos", zoomInPos)
        .Add("zoomOutValue", zoomOutValue)
        .Add("zoomOutPos", zoomOutPos)
        .Add("view", view)
        .Add("referenceSize", referenceSize)
        .Add("pixelsPerUnit", pixelsPerUnit);
}

}  // namespace core
