/*
 * Sizes and places equal cells in two passes, one per axis. ComputeSizes turns the child count and
 * the constraint into a least and a wanted size; Arrange later derives columns and rows from the
 * rectangle the grid really got and gives each child its place. The horizontal axis must be
 * settled before the vertical one, because a flexible grid reads its width to learn how many rows
 * it needs. The setters only store values and mark the world changed.
 */
#include "engine/ui/GridLayout.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::ui {

namespace {

// Initialising this constant registers the component under its name, so no explicit call is needed
// here.
const bool registered = RegisterComponent<GridLayout>("GridLayout");

// Division rounded up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or
// less returns the count itself, and a count of zero gives zero lines.
int CeilDivide(int count, int by) {
    return by > 0 ? (count + by - 1) / by : count;
}

}  // namespace

void GridLayout::SetCellSize(Vec2 value) {
    cellSize = value;
    GetWorld().NoteChange();
}

void GridLayout::SetSpacing(Vec2 value) {
    spacing = value;
    GetWorld().NoteChange();
}

void GridLayout::SetConstraint(GridConstraint value, int count) {
    constraint = value;
    constraintCount = std::max(1, count);
    GetWorld().NoteChange();
}

void GridLayout::SetStart(GridCorner corner, GridAxis axis) {
    startCorner = corner;
    startAxis = axis;
    GetWorld().NoteChange();
}

// Since n cells have only n - 1 gaps, one extra spacing is added to the size before dividing by
// the step. With cells of 100, spacing 10 and no padding, a size of 320 gives 330 / 110 = 3 cells,
// and 310 gives 2.
int GridLayout::CellsFitting(int axis, float size) const {
    const float step = Along(cellSize, axis) + Along(spacing, axis);
    // A spacing negative enough to cancel the cell would otherwise divide by zero or count
    // backwards.
    if (step <= 0) {
        return 1;
    }
    // A hair of slack, so that a size made for exactly n cells holds n.
    const float inner = size - PaddingAlong(axis) + Along(spacing, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(inner / step)));
}

void GridLayout::ComputeSizes(int axis) {
    const int count = static_cast<int>(Children().size());
    // Clamped again because Bind also exposes constraintCount, past the clamp in SetConstraint.
    const int fixed = std::max(1, constraintCount);
    int least = 1;
    int wanted = 1;
    if (axis == 0) {
        switch (constraint) {
            case GridConstraint::Columns: least = wanted = fixed; break;
            case GridConstraint::Rows: least = wanted = CeilDivide(count, fixed); break;
            case GridConstraint::Flexible:
                // A flexible grid can shrink to one column but would like to be about square: 10
                // children want 4 columns.
                wanted = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
                break;
        }
    } else {
        int columns = 1;
        switch (constraint) {
            case GridConstraint::Columns: columns = fixed; break;
            case GridConstraint::Rows: columns = CeilDivide(count, fixed); break;
            // Reads the current width, so a stale width here gives the wrong height.
            case GridConstraint::Flexible: columns = CellsFitting(0, GetTransform().LocalRect().width); break;
        }
        // 10 children in 3 columns need 4 rows; a fixed row count is kept even when children are
        // few.
        least = wanted = constraint == GridConstraint::Rows ? fixed : CeilDivide(count, std::max(1, columns));
    }
    // Length of a run of cells with its padding: 3 cells of 100 with spacing 10 take 320 plus
    // padding. No cells leave the padding alone.
    const auto span = [&](int cells) {
        cells = std::max(cells, 0);
        return PaddingAlong(axis) + Along(cellSize, axis) * static_cast<float>(cells) +
               Along(spacing, axis) * static_cast<float>(std::max(cells - 1, 0));
    };
    computed[axis] = {span(least), span(wanted), 0};
}

void GridLayout::Arrange(int axis) {
    // Both axes at once, once the width is known.
    if (axis != 1) {
        return;
    }
    const std::vector<Object*> children = Children();
    const int count = static_cast<int>(children.size());
    if (count == 0) {
        return;
    }
    const Vec2 size = GetTransform().LocalRect().Size();
    int columns = 1;
    int rows = 1;
    switch (constraint) {
        case GridConstraint::Columns:
            columns = std::max(1, constraintCount);
            rows = CeilDivide(count, columns);
            break;
        case GridConstraint::Rows:
            rows = std::max(1, constraintCount);
            columns = CeilDivide(count, rows);
            break;
        case GridConstraint::Flexible:
            columns = CellsFitting(0, size.x);
            rows = CellsFitting(1, size.y);
            break;
    }
    const bool byRow = startAxis == GridAxis::Horizontal;
    const int perLine = byRow ? columns : rows;
    // Lines come from the child count, not from what fits, so a flexible grid filled by row runs
    // past its height rather than dropping children.
    const int lines = CeilDivide(count, perLine);
    const int usedColumns = byRow ? std::min(columns, count) : lines;
    const int usedRows = byRow ? lines : std::min(rows, count);
    const Vec2 content{cellSize.x * static_cast<float>(usedColumns) + spacing.x * static_cast<float>(usedColumns - 1),
                       cellSize.y * static_cast<float>(usedRows) + spacing.y * static_cast<float>(usedRows - 1)};
    // The content covers only the cells in use, so 2 children in a grid 5 columns wide are aligned
    // as a block of 2.
    const Vec2 start{StartOffset(0, content.x), StartOffset(1, content.y)};
    const bool fromRight = startCorner == GridCorner::TopRight || startCorner == GridCorner::BottomRight;
    const bool fromBottom = startCorner == GridCorner::BottomLeft || startCorner == GridCorner::BottomRight;
    // With 5 children by row, 3 per line, child 4 lands in column 1 of row 1.
    for (int i = 0; i < count; ++i) {
        int column = byRow ? i % perLine : i / perLine;
        int row = byRow ? i / perLine : i % perLine;
        // Mirrors within the used cells: with 3 used columns, column 0 becomes 2, so a short last
        // line starts at the right too.
        if (fromRight) {
            column = usedColumns - 1 - column;
        }
        if (fromBottom) {
            row = usedRows - 1 - row;
        }
        Transform& child = children[static_cast<std::size_t>(i)]->GetTransform();
        PlaceChild(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(column), cellSize.x);
        PlaceChild(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
    }
}

void GridLayout::Bind(Fields& fields) {
    LayoutGroup::Bind(fields);
    fields.Add("cellSize", cellSize)
        .Add("spacing", spacing)
        .Add("startCorner", startCorner)
        .Add("startAxis", startAxis)
        .Add("constraint", constraint)
        .Add("constraintCount", constraintCount);
}

}  // namespace engine::ui
