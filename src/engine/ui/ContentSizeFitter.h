// Sizes its own object to what its content asks for, along x, y or both: the least or the preferred size of its
// layout group, or of its graphics (a text's natural width, and its height at the width it has).
#pragma once

#include "base/Enum.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class FitMode { Unconstrained, Min, Preferred };

constexpr auto EnumNames(FitMode) {
    return std::to_array<base::EnumEntry<FitMode>>(
        {{FitMode::Unconstrained, "unconstrained"}, {FitMode::Min, "min"}, {FitMode::Preferred, "preferred"}});
}

class ContentSizeFitter : public LayoutController {
public:
    void SetFit(FitMode horizontal, FitMode vertical);

    void Arrange(int axis) override;
    bool SizesItself() const override { return true; }
    void Bind(Fields& fields) override;

private:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine::ui
