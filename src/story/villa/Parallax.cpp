/*
 * Both followers compute a position from another object and write it to their target. Parallax
 * does so at each fixed step from the displacement of root, while ScrollParallax waits for the
 * scroll view's change event, subscribed in Start, and then reads the content's own position.
 */
#include "story/villa/Parallax.h"

#include <algorithm>

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/ScrollRect.h"

namespace core {

namespace {

const bool registeredParallax = engine::RegisterComponent<Parallax>("Parallax");
const bool registeredScroll = engine::RegisterComponent<ScrollParallax>("ScrollParallax");

}  // namespace

void Parallax::FixedStep() {
    if (!root) {
        return;
    }
    // With zero.x 100, root at x 140, scale.x 1.5 and offset.x 10, delta.x is 40 and the layer
    // lands at 70. Depth comes from pos.z alone.
    delta = root->GetTransform().LocalPosition() - zero;
    GetTransform().SetLocalPosition({delta.x * scale.x + offset.x, delta.y * scale.y + offset.y, pos.z});
}

void Parallax::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("root", root)
        .Add("scale", scale)
        .Add("offset", offset)
        .Add("pos", pos)
        .Add("delta", delta)
        .Add("zero", zero);
}

void ScrollParallax::Start() {
    if (scrollRect) {
        scrollRect->onValueChanged.Subscribe(*this, [this](engine::Vec2) { OnScroll(); });
    }
}

engine::Vec2 ScrollParallax::PositionFor(float contentY) const {
    // A zero range would divide by zero, so it counts as unscrolled. With a range of 400 and
    // heights 0 to -100, a contentY of 100 gives 0.25 and so -25.
    const float along = minMaxContentPos.y != 0 ? std::clamp(contentY / minMaxContentPos.y, 0.0f, 1.0f) : 0.0f;
    return {0, engine::Lerp(minMaxPosition.x, minMaxPosition.y, along)};
}

void ScrollParallax::OnScroll() {
    if (!contentToFollow) {
        return;
    }
    engine::Object& target = myRect ? *myRect : GetObject();
    target.GetTransform().SetAnchoredPosition(PositionFor(contentToFollow->GetTransform().AnchoredPosition().y));
}

void ScrollParallax::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("myRect", myRect)
        .Add("minMaxPosition", minMaxPosition)
        .Add("contentToFollow", contentToFollow)
        .Add("scrollRect", scrollRect)
        .Add("minMaxContentPos", minMaxContentPos);
}

}  // namespace core
