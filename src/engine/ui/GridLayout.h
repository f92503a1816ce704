// Lays the active children out in a grid of equal cells, filled row by row or column by column from a corner.
// Without a constraint the grid takes as many columns as fit its width; it may instead keep a fixed number of
// columns or of rows. Children are given the cell size.
#pragma once

#include "base/Enum.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridCorner { TopLeft, TopRight, BottomLeft, BottomRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, Columns, Rows };

constexpr auto EnumNames(GridCorner) {
    return std::to_array<base::EnumEntry<GridCorner>>({{GridCorner::TopLeft, "top-left"},
                                                       {GridCorner::TopRight, "top-right"},
                                                       {GridCorner::BottomLeft, "bottom-left"},
                                                       {GridCorner::BottomRight, "bottom-right"}});
}
constexpr auto EnumNames(GridAxis) {
    return std::to_array<base::EnumEntry<GridAxis>>(
        {{GridAxis::Horizontal, "horizontal"}, {GridAxis::Vertical, "vertical"}});
}
constexpr auto EnumNames(GridConstraint) {
    return std::to_array<base::EnumEntry<GridConstraint>>(
        {{GridConstraint::Flexible, "flexible"}, {GridConstraint::Columns, "columns"}, {GridConstraint::Rows, "rows"}});
}

class GridLayout : public LayoutGroup {
public:
    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value);
    void SetSpacing(Vec2 value);
    void SetConstraint(GridConstraint value, int count);
    void SetStart(GridCorner corner, GridAxis axis);

    void ComputeSizes(int axis) override;
    void Arrange(int axis) override;
    void Bind(Fields& fields) override;

private:
    // How many cells fit along an axis in a size.
    int CellsFitting(int axis, float size) const;

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::TopLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

}  // namespace engine::ui
