// Keeps its object at an aspect ratio (width over height): one side follows the other, or the rectangle fits
// inside its parent or covers it (a cover picture that must not stretch).
#pragma once

#include "engine/ui/Layout.h"

namespace engine::ui {

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

template <>
struct EnumNames<AspectMode> {
    static constexpr EnumName<AspectMode> VALUES[] = {{"none", AspectMode::None},
                                                      {"width-controls-height", AspectMode::WidthControlsHeight},
                                                      {"height-controls-width", AspectMode::HeightControlsWidth},
                                                      {"fit-in-parent", AspectMode::FitInParent},
                                                      {"envelope-parent", AspectMode::EnvelopeParent}};
};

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
