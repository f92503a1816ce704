// Keeps its object at an aspect ratio (width over height): one side follows the other, or the rectangle fits
// inside its parent or covers it (a cover picture that must not stretch).
#pragma once

#include "base/Enum.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

constexpr auto EnumNames(AspectMode) {
    return std::to_array<base::EnumEntry<AspectMode>>({{AspectMode::None, "none"},
                                                       {AspectMode::WidthControlsHeight, "width-controls-height"},
                                                       {AspectMode::HeightControlsWidth, "height-controls-width"},
                                                       {AspectMode::FitInParent, "fit-in-parent"},
                                                       {AspectMode::EnvelopeParent, "envelope-parent"}});
}

class AspectRatioFitter : public LayoutController {
public:
    void SetAspect(AspectMode mode, float ratio);

    void Arrange(int axis) override;
    bool SizesItself() const override { return true; }
    void Bind(Fields& fields) override;

private:
    AspectMode mode = AspectMode::None;
    float aspectRatio = 1;
};

}  // namespace engine::ui
