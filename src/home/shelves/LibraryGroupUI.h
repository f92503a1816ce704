// One shelf of the home page: a book group's title over a grid of its books' tiles, in ascending order. The
// group's tile size picks the grid: small cells, cells as wide as the shelf, or large cells.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "home/library/LibraryData.h"

namespace engine::ui {
class GridLayout;
class Text;
}  // namespace engine::ui

namespace core {

class LibraryBookUI;

class LibraryGroupUI : public engine::Component {
public:
    // The cells of each tile size, in the units of the cover pictures; the shelf's cellScale turns them into
    // canvas units.
    static constexpr engine::Vec2 SMALL_CELL{512, 256};
    static constexpr engine::Vec2 LARGE_CELL{1024, 1024};
    // A wide cell starts at this size and then takes the grid's width less the margin, at a quarter as high.
    static constexpr engine::Vec2 WIDE_CELL{1024, 256};
    static constexpr float WIDE_MARGIN = 70;
    static constexpr float WIDE_ASPECT = 4;

    // Fills the shelf with the group's books; false, with a warning, for a group the catalogue lacks.
    bool Setup(const std::string& groupKey);
    void SetGridSize(int tileSize);
    // A shelf of the books a remote list names, in its order; false for an empty list.
    bool SetupFeaturedList(const std::vector<std::string>& bookKeys);
    engine::Vec2 GetGridSize() const;

    const std::string& Key() const { return key; }
    int TileSize() const { return tileSize; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> groupLabel;
    engine::Ref<engine::ui::GridLayout> grid;
    engine::Ref<LibraryBookUI> bookTemplate;
    // Canvas units per unit of the cells above.
    float cellScale = 1;

protected:
    void OnEnable() override;

private:
    // A tile for the book beside the template; none, with a warning, for a book the catalogue lacks.
    void AddTile(const std::string& bookKey);
    void SetLabel(const std::string& text);
    void HideTemplate();
    engine::Routine CR_FitWideCells();

    std::string key;
    LibraryData::BookGroupPtr myGroup;
    int tileSize = 0;
    engine::RoutineHandle fitting;
};

}  // namespace core
