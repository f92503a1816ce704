// A canvas: the root of a piece of interface that draws and takes taps together. A root canvas scales itself to
// the screen from the reference resolution (720x1280 by default), matching the width, the height or a blend of the
// two, or keeping the whole reference inside the screen (the width binds on tall screens, the height on square
// ones), and so drives its own transform: its rectangle is the screen in canvas units. Its sorting layer and its
// sorting order within it place it in the drawing order (see SortingLayer.h): higher draws on top and takes taps
// first. A canvas nested in another draws as part of it unless it overrides the sorting.
//
// A canvas may name a Camera: it then draws on the screen and takes taps only while that camera is active and
// enabled (the popup layer shows and hides itself so), and through the camera it can be drawn into a picture,
// fitted there to a reference of its own where the picture's framing differs from the screen's.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SortingLayer.h"

namespace engine::ui {

class Canvas : public Component {
public:
    static constexpr Vec2 REFERENCE_SIZE{720, 1280};

    // The order within its layer.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    // The layer it draws in: the one it names, or else the enclosing canvas's (the stage for a root canvas).
    SortingLayer Layer() const;
    void SetSortingLayer(SortingLayer value);
    // Where it falls in the drawing order: its layer's base plus its sorting order.
    int DrawOrder() const { return LayerBase(Layer()) + sortingOrder; }
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);
    void SetCamera(Camera* value);
    const Camera* GetCamera() const { return camera.Get(); }
    void SetMatch(float value);
    // Without scaling, one canvas unit is one pixel of whatever the canvas is drawn into.
    void SetScaleWithScreen(bool value);
    float Match() const { return match; }
    // Keeps the whole reference on the screen, whatever the match: the smaller of the two factors.
    void SetFitInside(bool value);
    // The reference fitted to the camera's picture; none (a zero size) fits the picture as the screen.
    void SetPictureReferenceSize(Vec2 value);

    // A canvas inside another canvas's tree.
    bool IsNested() const;
    // A root canvas, or a nested one that sorts on its own.
    bool SortsOnItsOwn() const { return !IsNested() || overrideSorting; }
    // Active, enabled, and its camera (if any) active and enabled and drawing to the screen.
    bool Showing() const;

    // The canvas units to window pixels factor a root canvas would use on this screen.
    float ScaleFor(const Screen& screen) const { return ScaleFor(screen, referenceSize); }
    // Places a root canvas over the whole screen at that scale; nested canvases keep their place.
    void Fit(const Screen& screen);
    // Window pixels per canvas unit, as drawn.
    float ScaleFactor() const;

    void Bind(Fields& fields) override;

private:
    float ScaleFor(const Screen& screen, Vec2 reference) const;

    SortingLayer sortingLayer = SortingLayer::Enclosing;
    int sortingOrder = 0;
    bool overrideSorting = false;
    Ref<Camera> camera;
    Vec2 referenceSize = REFERENCE_SIZE;
    Vec2 pictureReferenceSize{};
    // 0 matches the width, 1 the height; between, a blend on a logarithmic scale.
    float match = 0;
    bool fitInside = false;
    bool scaleWithScreen = true;
};

}  // namespace engine::ui
