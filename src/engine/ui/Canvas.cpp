/*
 * Decides where a canvas sorts, whether it shows and how it is scaled to what it is drawn into.
 * Setters that affect order or visibility note a plain change in the world, while those that feed
 * the scale note a transform change. Fit turns a screen size into the root canvas's own transform
 * by way of ScaleFor, and ScaleFactor later reads the result back from the world matrix.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {
const bool registered = RegisterComponent<Canvas>("Canvas");
}  // namespace

void Canvas::SetSortingOrder(int value) {
    if (sortingOrder != value) {
        sortingOrder = value;
        GetWorld().NoteChange();
    }
}

SortingLayer Canvas::Layer() const {
    if (sortingLayer != SortingLayer::Enclosing) {
        return sortingLayer;
    }
    // The search starts at the parent, so a canvas cannot find itself, and each recursive call
    // begins higher up the tree until a canvas names a layer or none is left.
    const Object* parent = GetObject().Parent();
    const Canvas* enclosing = parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
    return enclosing != nullptr ? enclosing->Layer() : SortingLayer::Stage;
}

void Canvas::SetSortingLayer(SortingLayer value) {
    if (sortingLayer != value) {
        sortingLayer = value;
        GetWorld().NoteChange();
    }
}

void Canvas::SetOverrideSorting(bool value) {
    if (overrideSorting != value) {
        overrideSorting = value;
        GetWorld().NoteChange();
    }
}

void Canvas::SetCamera(Camera* value) {
    camera = value;
    GetWorld().NoteChange();
}

void Canvas::SetMatch(float value) {
    match = std::clamp(value, 0.0f, 1.0f);
    GetWorld().NoteTransformChange();
}

void Canvas::SetFitInside(bool value) {
    fitInside = value;
    GetWorld().NoteTransformChange();
}

void Canvas::SetPictureReferenceSize(Vec2 value) {
    pictureReferenceSize = value;
    GetWorld().NoteTransformChange();
}

void Canvas::SetScaleWithScreen(bool value) {
    scaleWithScreen = value;
    GetWorld().NoteTransformChange();
}

bool Canvas::IsNested() const {
    const Object* parent = GetObject().Parent();
    return parent != nullptr && parent->GetComponentInParent<Canvas>() != nullptr;
}

bool Canvas::Showing() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    const Camera* shown = camera.Get();
    // A camera with a target hides its canvases here even while it is active.
    return shown == nullptr || (shown->IsActiveAndEnabled() && !shown->Target());
}

float Canvas::ScaleFor(const Screen& screen, Vec2 reference) const {
    // A factor of 1 stands in for sizes that would divide by zero or have no logarithm, so Fit can
    // always divide by the scale.
    if (!scaleWithScreen || reference.x <= 0 || reference.y <= 0 || screen.size.width <= 0 || screen.size.height <= 0) {
        return 1;
    }
    // For 720x1280 on a 1440x1440 screen the factors are 2 and 1.125; taking 1.125 keeps the full
    // height visible.
    if (fitInside) {
        return std::min(static_cast<float>(screen.size.width) / reference.x,
                        static_cast<float>(screen.size.height) / reference.y);
    }
    // Blending the logarithms keeps a 50 % match fair: doubling the width and halving the height cancel out.
    const float byWidth = std::log2(static_cast<float>(screen.size.width) / reference.x);
    const float byHeight = std::log2(static_cast<float>(screen.size.height) / reference.y);
    // On 1440x1280 with a match of 0.5 the logarithms are 1 and 0, giving 2^0.5, about 1.41. The
    // match is clamped again because Bind hands out the field itself, past SetMatch.
    return std::exp2(Lerp(byWidth, byHeight, std::clamp(match, 0.0f, 1.0f)));
}

void Canvas::Fit(const Screen& screen) {
    if (IsNested()) {
        return;
    }
    const Camera* pictured = camera.Get();
    const bool intoPicture =
        pictured != nullptr && pictured->Target() && pictureReferenceSize.x > 0 && pictureReferenceSize.y > 0;
    const float scale = ScaleFor(screen, intoPicture ? pictureReferenceSize : referenceSize);
    const Vec2 pixels{static_cast<float>(screen.size.width), static_cast<float>(screen.size.height)};
    Transform& transform = GetTransform();
    transform.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetRotation(0);
    transform.SetLocalScale({scale, scale, 1});
    // Dividing by the scale gives canvas units: 1440x2560 pixels at scale 2 make a 720x1280
    // rectangle.
    transform.SetSizeDelta(pixels * (1.0f / scale));
    transform.SetAnchoredPosition(pixels * 0.5f);
}

float Canvas::ScaleFactor() const {
    const Affine& matrix = GetTransform().LocalToWorld();
    // The determinant is the factor by which area grows, so its root is the length factor,
    // whatever the rotation; the absolute value covers mirrored transforms.
    return std::sqrt(std::abs(matrix.a * matrix.d - matrix.b * matrix.c));
}

void Canvas::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("sortingLayer", sortingLayer)
        .Add("sortingOrder", sortingOrder)
        .Add("overrideSorting", overrideSorting)
        .Add("camera", camera)
        .Add("referenceSize", referenceSize)
        .Add("match", match)
        .Add("fitInside", fitInside)
        .Add("pictureReferenceSize", pictureReferenceSize)
        .Add("scaleWithScreen", scaleWithScreen);
}

}  // namespace engine::ui
