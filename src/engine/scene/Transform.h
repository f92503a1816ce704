// The rectangle transform every object carries: anchors in its parent's rectangle, a pivot, a position, a size,
// a scale and a rotation. Positions are in canvas units with y growing upwards; the world is the window's pixels.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    Vec2 Pivot() const { return pivot; }
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    Vec2 SizeDelta() const { return sizeDelta; }
    Vec3 LocalScale() const { return localScale; }
    float Rotation() const { return rotation; }
    float Z() const { return z; }

    void SetAnchorMin(Vec2 value) { Change(anchorMin, value); }
    void SetAnchorMax(Vec2 value) { Change(anchorMax, value); }
    void SetAnchors(Vec2 min, Vec2 max) {
        SetAnchorMin(min);
        SetAnchorMax(max);
    }
    void SetPivot(Vec2 value) { Change(pivot, value); }
    void SetAnchoredPosition(Vec2 value) { Change(anchoredPosition, value); }
    void SetSizeDelta(Vec2 value) { Change(sizeDelta, value); }
    void SetLocalScale(Vec3 value) { Change(localScale, value); }
    void SetLocalScale(float uniform) { SetLocalScale({uniform, uniform, 1}); }
    void SetRotation(float degrees) { Change(rotation, degrees); }
    void SetZ(float value) { z = value; }
    // Sets the size along one axis, as the anchors allow: with stretched anchors this changes the size delta.
    void SetSize(Vec2 size);
    // Insets from the parent's edges for stretched anchors (left, bottom, right, top).
    void SetOffsets(float left, float bottom, float right, float top);

    // Where the pivot sits in the parent's local space. Setting it moves the anchored position to match.
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 position);

    // The rectangle in this object's own space: the pivot is the origin.
    Rect LocalRect() const;
    // Local space to the parent's local space, and to the world (window pixels, y up).
    Affine LocalToParent() const;
    const Affine& LocalToWorld() const;
    Affine WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 WorldPosition() const { return LocalToWorld().Apply({0, 0}); }
    void SetWorldPosition(Vec2 position);
    // The four corners of the rectangle in the world, counter-clockwise from the bottom-left.
    void WorldCorners(Vec2 (&corners)[4]) const;
    Rect WorldBounds() const;
    // The bounds in the world of a rectangle in this transform's space.
    Rect WorldBoundsOf(const Rect& local) const;

    // Copies every layout value of another transform.
    void CopyLayout(const Transform& other);

    // Tells the world that a rectangle or a placement changed, so that the layout and drawing run again and every
    // cached world placement is computed anew.
    void MarkChanged();

private:
    template <class T>
    void Change(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            MarkChanged();
        }
    }
    Rect ParentRect() const;

    Object& owner;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float rotation = 0;
    float z = 0;

    mutable Affine world{};
    mutable std::uint64_t worldEpoch = 0;  // the world's transform epoch at which `world` was computed
};

}  // namespace engine
