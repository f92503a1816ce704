// Clips the drawing and the hit tests of everything below its object to the object's rectangle; masks nest, each
// clipping within the ones above. A scroll view's viewport carries one.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {

class RectMask : public Component {
public:
    // The clip in world coordinates: the rectangle's bounds, grown by the padding (shrunk when negative).
    Rect WorldClip() const;

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float padding = 0;
};

}  // namespace engine::ui
