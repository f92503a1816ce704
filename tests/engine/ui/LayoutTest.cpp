/*
 * Builds small canvases, lets frames run and compares the rectangles that come out with numbers
 * worked out by hand. Layout shows its result only after a frame, so the tests keep one order:
 * build or change the objects, call Frames, then read the transforms. InParent turns a child's
 * transform into a rectangle measured from its parent's corner, which keeps pivots and anchors out
 * of the expected numbers. The last test counts layout passes instead, to show that idle frames
 * cost none.
 */
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using LayoutTest = UiTest;

// A child's rectangle relative to its parent's bottom-left corner.
Rect InParent(const Object& child) {
    // LocalRect is measured from an object's own pivot, so at.x + own.x is the child's left edge
    // seen from the parent's pivot, and taking off parent.x moves the origin to the corner. With a
    // parent 500 wide and pivoted at its centre, parent.x is -250, and a left edge at -240 comes
    // out as 10.
    const Rect parent = child.Parent()->GetTransform().LocalRect();
    const Vec3 at = child.GetTransform().LocalPosition();
    const Rect own = child.GetTransform().LocalRect();
    return {at.x + own.x - parent.x, at.y + own.y - parent.y, own.width, own.height};
}

TEST_F(LayoutTest, RowsSpaceExpandAndAlignTheirChildren) {
    struct Case {
        const char* name;
        // Added between neighbours, so a negative value overlaps them: at -20 the second child
        // starts at 10 + 100 - 20 = 90 and the third at 90 + 50 - 20 = 120.
        float spacing;
        bool control;
        // Shares out what the children leave free. 230 / 3 is 76.67, so in place the second child
        // starts at 10 + 100 + 76.67 = 186.67. With control and a spacing of -10 there are 480 -
        // 230 = 250 to share: each child grows by 83.33, and the second starts at 10 + 183.33 - 10
        // = 183.33.
        bool expand;
        Alignment alignment;
        bool reverse;
        float x[3];
        float width[3];
        // One value serves all three children: 100 - 10 - 40 = 50 at the top, 10 + (80 - 40) / 2 =
        // 30 in the centre, and 10 where control gives them the full 80.
        float y;
    };
    // A row 500 wide and 100 high, padded 10 all round, holding children that would like 100, 50 and 100 (flexible
    // 0, 0, 1 where they say so).
    const Case cases[] = {
        {"packed", 0, false, false, Alignment::TopLeft, false, {10, 110, 160}, {100, 50, 100}, 50},
        {"overlapping", -20, false, false, Alignment::TopLeft, false, {10, 90, 120}, {100, 50, 100}, 50},
        {"centred", 0, false, false, Alignment::Center, false, {125, 225, 275}, {100, 50, 100}, 30},
        {"reversed", 0, false, false, Alignment::TopLeft, true, {160, 110, 10}, {100, 50, 100}, 50},
        // Expanding children keep their size and sit in equal shares of the leftover space: 480 less 250 is 230.
        {"expanded in place", 0, false, true, Alignment::TopLeft, false, {10, 186.67f, 313.33f}, {100, 50, 100}, 50},
        // Controlled and expanded, they take the shares: the flexible one already asks for one share.
        {"controlled",
         -10,
         true,
         true,
         Alignment::TopLeft,
         false,
         {10, 183.33f, 306.67f},
         {183.33f, 133.33f, 183.33f},
         10},
        {"controlled only", 0, true, false, Alignment::TopLeft, false, {10, 110, 160}, {100, 50, 330}, 10},
    };
    for (const Case& test : cases) {
        Object& root = MakeCanvas(test.name);
        Object& row = Place(root, "Row", {0, 0, 500, 100});
        auto& layout = row.AddComponent<HorizontalLayout>();
        layout.SetPadding({10, 10, 10, 10});
        layout.SetSpacing(test.spacing);
        layout.SetControl(test.control, test.control);
        layout.SetExpand(test.expand, test.expand);
        layout.SetAlignment(test.alignment);
        layout.SetReverse(test.reverse);
        Object* children[3];
        const float wanted[3] = {100, 50, 100};
        for (int i = 0; i < 3; ++i) {
            children[i] = &Place(row, "Child" + std::to_string(i), {0, 0, wanted[i], 40});
            auto& element = children[i]->AddComponent<LayoutElement>();
            // The preferred height of 80 differs from the rectangle's 40, so the measured y tells
            // which of the two the layout used.
            element.SetPreferred({wanted[i], 80});
            element.SetFlexible({i == 2 ? 1.0f : 0.0f, 0});
        }
        Frames();
        for (int i = 0; i < 3; ++i) {
            const Rect placed = InParent(*children[i]);
            EXPECT_NEAR(placed.x, test.x[i], 0.01f) << test.name << " child " << i;
            EXPECT_NEAR(placed.width, test.width[i], 0.01f) << test.name << " child " << i;
            EXPECT_NEAR(placed.y, test.y, 0.01f) << test.name << " child " << i;
        }
        Destroy(root);
        Frames();
    }
}

TEST_F(LayoutTest, FitterSizesAColumnToItsContentAndTextsToTheirs) {
    Object& root = MakeCanvas("Canvas");
    Object& column = Place(root, "Column", {0, 0, 300, 10});
    // With the pivot on the top edge, a fitted height moves the bottom edge and leaves the top
    // where it is.
    column.GetTransform().SetPivot({0, 1});
    auto& layout = column.AddComponent<VerticalLayout>();
    layout.SetPadding({8, 16, 8, 16});
    layout.SetSpacing(8);
    layout.SetControl(true, true);
    // Width alone expands: the lines become 300 - 8 - 8 = 284 wide however short their text, while
    // their height stays at the 20 they ask for.
    layout.SetExpand(true, false);
    column.AddComponent<ContentSizeFitter>().SetFit(FitMode::Unconstrained, FitMode::Preferred);
    Object* lines[3];
    for (int i = 0; i < 3; ++i) {
        lines[i] = &Place(column, "Line" + std::to_string(i), {0, 0, 10, 10});
        lines[i]->AddComponent<FakeText>().SetText(std::string(static_cast<std::size_t>(i + 1), 'x'));
    }
    Object& badge = Place(column, "Badge", {0, 0, 50, 50});
    auto& element = badge.AddComponent<LayoutElement>();
    element.SetIgnoreLayout(true);
    element.SetPreferred({-1, 50});
    Frames();
    // Three lines of 20 with two gaps of 8, padded 16 above and below; the badge is left out.
    const float height = 16 + 20 * 3 + 8 * 2 + 16;
    // The sum is 108, so the first line sits at 108 - 16 - 20 = 72 and the last rests on the
    // bottom padding at 16.
    EXPECT_NEAR(column.GetTransform().LocalRect().height, height, 0.01f);
    EXPECT_NEAR(InParent(*lines[0]).y, height - 16 - 20, 0.01f);
    EXPECT_NEAR(InParent(*lines[2]).y, 16, 0.01f);
    EXPECT_NEAR(InParent(*lines[1]).width, 300 - 16, 0.01f);
    EXPECT_EQ(badge.GetTransform().LocalRect().Size(), (Vec2{50, 50}));

    // Counted again, the badge brings its preferred height and one more gap, 108 + 8 + 50 = 166.
    element.SetIgnoreLayout(false);
    Frames();
    EXPECT_NEAR(column.GetTransform().LocalRect().height, height + 8 + 50, 0.01f);

    // A fitter alone sizes a text to its natural width.
    Object& label = Place(root, "Label", {0, 0, 10, 10});
    label.AddComponent<FakeText>().SetText("hello");
    label.AddComponent<ContentSizeFitter>().SetFit(FitMode::Preferred, FitMode::Preferred);
    Frames();
    EXPECT_EQ(label.GetTransform().LocalRect().Size(), (Vec2{50, 20}));
}

TEST_F(LayoutTest, GridFillsFromItsStartCornerWithinTheConstraint) {
    Object& root = MakeCanvas("Canvas");
    Object& shelf = Place(root, "Shelf", {0, 0, 340, 400});
    auto& grid = shelf.AddComponent<GridLayout>();
    grid.SetCellSize({100, 150});
    grid.SetSpacing({20, 10});
    std::vector<Object*> cells;
    cells.reserve(5);
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&Place(shelf, "Cell" + std::to_string(i), {0, 0, 10, 10}));
    }
    Frames();
    // Three columns fit 340 exactly; the second row starts under the first.
    EXPECT_EQ(InParent(*cells[0]), (Rect{0, 250, 100, 150}));
    // Columns step by 100 + 20, so the third starts at 240 and ends at 340. Rows step down by 150
    // + 10, from 400 - 150 = 250 to 90.
    EXPECT_EQ(InParent(*cells[2]), (Rect{240, 250, 100, 150}));
    EXPECT_EQ(InParent(*cells[3]), (Rect{0, 90, 100, 150}));

    grid.SetConstraint(GridConstraint::Columns, 2);
    // The start corner sets the order inside the block of cells, not where the block lies. Two
    // columns take 100 + 20 + 100 = 220 of the 340 and stay on the left, so the first cell is at x
    // 120 and the second at 0. Three rows take 3 * 150 + 2 * 10 = 470, the shelf's new height.
    grid.SetStart(GridCorner::BottomRight, GridAxis::Horizontal);
    shelf.GetTransform().SetSizeDelta({340, 470});
    Frames();
    // Two columns, three rows (the last one half full), filled from the bottom-right.
    EXPECT_EQ(InParent(*cells[0]), (Rect{120, 0, 100, 150}));
    EXPECT_EQ(InParent(*cells[1]), (Rect{0, 0, 100, 150}));
    EXPECT_EQ(InParent(*cells[4]), (Rect{120, 320, 100, 150}));
}

TEST_F(LayoutTest, AspectFitterKeepsTheRatio) {
    Object& root = MakeCanvas("Canvas");
    Object& frame = Place(root, "Frame", {0, 0, 400, 400});
    Object& cover = Place(frame, "Cover", {0, 0, 10, 10});
    auto& fitter = cover.AddComponent<AspectRatioFitter>();
    // The ratio is width over height. In a square of 400, fitting inside is bound by the width and
    // gives 400x200, while covering is bound by the height and gives 800x400.
    fitter.SetAspect(AspectMode::FitInParent, 2);
    Frames();
    EXPECT_EQ(cover.GetTransform().LocalRect().Size(), (Vec2{400, 200}));
    fitter.SetAspect(AspectMode::EnvelopeParent, 2);
    Frames();
    EXPECT_EQ(cover.GetTransform().LocalRect().Size(), (Vec2{800, 400}));
}

TEST_F(LayoutTest, AFrameInWhichNothingChangedLaysNothingOut) {
    Object& root = MakeCanvas("Canvas");
    Object& row = Place(root, "Row", {0, 0, 500, 100});
    row.AddComponent<HorizontalLayout>();
    Place(row, "Child", {0, 0, 50, 50});
    // Building the canvas causes layout of its own, so the count is taken only after these frames
    // have settled it.
    Frames(2);
    const int passes = ui.LayoutPasses();
    Frames(10);
    EXPECT_EQ(ui.LayoutPasses(), passes);
    // Three frames follow a single change, so a pass that set off another by writing its results
    // would show up as a count above one.
    row.GetTransform().SetSizeDelta({600, 100});
    Frames(3);
    EXPECT_EQ(ui.LayoutPasses(), passes + 1);
    // Without a renderer nothing is ever drawn.
    EXPECT_EQ(ui.DrawnFrames(), 0);
}

}  // namespace
}  // namespace engine::ui::testing
