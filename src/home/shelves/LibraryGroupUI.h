// One shelf of the home page: a book group's title over a grid of its books' tiles, in ascending order.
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
    // Fills the shelf with the group's books; false, with a warning, for a group the catalogue lacks.
    bool Setup(const std::string& groupKey);
    void SetGridSize(int tileSize);
    bool SetupFeaturedList(const std::vector<std::string>& bookKeys);
    engine::Vec2 GetGridSize() const;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> groupLabel;
    engine::Ref<engine::ui::GridLayout> grid;
    engine::Ref<LibraryBookUI> bookTemplate;

protected:
    void OnEnable() override;

private:
    std::string key;
    LibraryData::BookGroupPtr myGroup;
    int tileSize = 0;
};

}  // namespace core
