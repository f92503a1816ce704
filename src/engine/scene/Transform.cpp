/*
 * Works out rectangles and placements on demand from anchors, pivot, size delta and anchored
 * position. Sizes and positions depend on the parent's rectangle, so LocalRect climbs through
 * ParentRect to the root, and LocalPosition builds on the same rectangle. LocalToWorld chains the
 * matrices of the ancestors and keeps the result until the world's transform epoch moves on.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {

void Transform::MarkChanged() {
    owner.GetWorld().NoteTransformChange();
}

Rect Transform::ParentRect() const {
    const Object* parent = owner.Parent();
    return parent != nullptr ? parent->GetTransform().LocalRect() : Rect{};
}

Rect Transform::LocalRect() const {
    const Rect parent = ParentRect();
    // The anchors take a share of the parent and sizeDelta is added: in a parent 800 wide, anchors
    // 0 and 1 with a delta of -40 give 760.
    const Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void Transform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    SetSizeDelta(size - parent.Size() * (anchorMax - anchorMin));
}

void Transform::SetOffsets(float left, float bottom, float right, float top) {
    // With the offsets measured from the anchors, the rectangle spans from min + (left, bottom) to
    // max - (right, top); the anchored position places the pivot between them.
    const Vec2 offsetMin{left, bottom};
    const Vec2 offsetMax{-right, -top};
    // Insets of left 10, bottom 20, right 30 and top 40 give a sizeDelta of (-40, -60) and, with a
    // centred pivot, an anchored position of (-10, -10). The pivot must be set before this, as the
    // position is worked out for the present one.
    SetSizeDelta(offsetMax - offsetMin);
    SetAnchoredPosition(offsetMin + (offsetMax - offsetMin) * pivot);
}

Vec3 Transform::LocalPosition() const {
    const Rect parent = ParentRect();
    const Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
    const Vec2 position = parent.Min() + parent.Size() * anchorPoint + anchoredPosition;
    return {position.x, position.y, z};
}

void Transform::SetLocalPosition(Vec3 position) {
    const Vec3 current = LocalPosition();
    // The matrices use only x and y, so z is stored without marking a change.
    z = position.z;
    SetAnchoredPosition(anchoredPosition + (position.XY() - current.XY()));
}

Affine Transform::LocalToParent() const {
    const Vec3 position = LocalPosition();
    // Scaling applies first, then rotation, then the shift. The pivot is the origin of local
    // space, so the object scales and turns about it.
    return Affine::Translation(position.XY()) * Affine::Rotation(rotation) *
           Affine::Scaling({localScale.x, localScale.y});
}

const Affine& Transform::LocalToWorld() const {
    const std::uint64_t epoch = owner.GetWorld().TransformEpoch();
    if (worldEpoch != epoch) {
        const Object* parent = owner.Parent();
        world = parent != nullptr ? parent->GetTransform().LocalToWorld() * LocalToParent() : LocalToParent();
        worldEpoch = epoch;
    }
    return world;
}

void Transform::SetWorldPosition(Vec2 position) {
    const Object* parent = owner.Parent();
    const Vec2 local = parent != nullptr ? parent->GetTransform().WorldToLocal().Apply(position) : position;
    SetLocalPosition({local.x, local.y, z});
}

void Transform::WorldCorners(Vec2 (&corners)[4]) const {
    const Rect rect = LocalRect();
    const Affine& matrix = LocalToWorld();
    corners[0] = matrix.Apply({rect.x, rect.y});
    corners[1] = matrix.Apply({rect.XMax(), rect.y});
    corners[2] = matrix.Apply({rect.XMax(), rect.YMax()});
    corners[3] = matrix.Apply({rect.x, rect.YMax()});
}

Rect Transform::WorldBounds() const {
    return WorldBoundsOf(LocalRect());
}

Rect Transform::WorldBoundsOf(const Rect& local) const {
    const Affine& matrix = LocalToWorld();
    // Rotation can make any corner the outermost: a square of 100 by 100 turned by 45 degrees has
    // bounds about 141 wide.
    const Vec2 corners[4] = {matrix.Apply({local.x, local.y}), matrix.Apply({local.XMax(), local.y}),
                             matrix.Apply({local.XMax(), local.YMax()}), matrix.Apply({local.x, local.YMax()})};
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& corner : corners) {
        low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
        high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void Transform::CopyLayout(const Transform& other) {
    SetAnchorMin(other.anchorMin);
    SetAnchorMax(other.anchorMax);
    SetAnchoredPosition(other.anchoredPosition);
    SetRotation(other.rotation);
    SetLocalScale(other.localScale);
    SetSizeDelta(other.sizeDelta);
    SetPivot(other.pivot);
    z = other.z;
}

}  // namespace engine
