/*
 * Builds a shelf either from a catalogue group or from a list of book keys. Both paths set the
 * title and the cell size, hide the template and then add tiles book by book. Both also leave the
 * size in tileSize, which OnEnable uses to size the grid again. Wide cells need a second step
 * because they depend on the grid's laid-out width, so a routine finishes them at the end of the
 * frame.
 */
#include "home/shelves/LibraryGroupUI.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Text.h"
#include "home/shelves/LibraryBookUI.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LibraryGroupUI>("LibraryGroupUI");

constexpr int SMALL_TILES = 1;
constexpr int WIDE_TILES = 2;
}  // namespace

bool LibraryGroupUI::Setup(const std::string& groupKey) {
    key = groupKey;
    const LibraryData* library = App::Library();
    myGroup = library != nullptr ? library->GetBookGroup(groupKey) : nullptr;
    if (myGroup == nullptr) {
        base::Log::Warning("LibraryGroupUI - Not found group '" + groupKey + "', shelf skipped");
        return false;
    }
    tileSize = myGroup->tileSize;
    SetLabel(myGroup->GetName());
    SetGridSize(tileSize);
    HideTemplate();
    const std::vector<LibraryData::BookPtr> books = myGroup->GetSortedBooks();
    // Covers are requested for the whole shelf before the first tile is built. A book with a
    // negative order gets neither a cover nor a tile.
    for (const LibraryData::BookPtr& book : books) {
        if (book->order >= 0) {
            library->PrefetchCover(book->key, tileSize);
        }
    }
    for (const LibraryData::BookPtr& book : books) {
        if (book->order >= 0) {
            AddTile(book->key);
        }
    }
    return true;
}

void LibraryGroupUI::SetGridSize(int size) {
    if (!grid) {
        return;
    }
    // A fit still waiting from an earlier call would overwrite the size set below at the end of
    // the frame.
    if (fitting) {
        StopRoutine(fitting);
        fitting = {};
    }
    switch (size) {
        case SMALL_TILES: grid->SetCellSize(SMALL_CELL * cellScale); break;
        case WIDE_TILES:
            grid->SetCellSize(WIDE_CELL * cellScale);
            // The grid's width is known once the frame has been laid out.
            if (IsActiveAndEnabled()) {
                fitting = StartRoutine(CR_FitWideCells());
            }
            break;
        default: grid->SetCellSize(LARGE_CELL * cellScale); break;
    }
}

engine::Routine LibraryGroupUI::CR_FitWideCells() {
    co_await engine::EndOfFrame();
    // The routine is about to end, so its handle is dropped and SetGridSize won't try to stop it
    // later.
    fitting = {};
    if (!grid) {
        co_return;
    }
    // With a right edge at 1070 and a cellScale of 1, the cell becomes 1000 wide and 250 high.
    const float width = grid->GetTransform().LocalRect().XMax() - WIDE_MARGIN * cellScale;
    grid->SetCellSize({width, width / WIDE_ASPECT});
}

bool LibraryGroupUI::SetupFeaturedList(const std::vector<std::string>& bookKeys) {
    if (bookKeys.empty()) {
        return false;
    }
    SetLabel(App::T("featuredBooks"));
    SetGridSize(WIDE_TILES);
    tileSize = WIDE_TILES;
    HideTemplate();
    const LibraryData* library = App::Library();
    for (const std::string& bookKey : bookKeys) {
        // A key the catalogue lacks is skipped, and the shelf still counts as filled even if no
        // tile was added.
        if (library != nullptr && library->GetBook(bookKey) != nullptr) {
            AddTile(bookKey);
        }
    }
    return true;
}

engine::Vec2 LibraryGroupUI::GetGridSize() const {
    return grid ? grid->CellSize() : engine::Vec2{};
}

void LibraryGroupUI::AddTile(const std::string& bookKey) {
    if (!bookTemplate) {
        return;
    }
    engine::Object& templateObject = bookTemplate->GetObject();
    LibraryBookUI& tile = engine::Instantiate(*bookTemplate, templateObject.Parent());
    if (!tile.Setup(tileSize, bookKey)) {
        engine::Destroy(tile.GetObject());
    }
}

void LibraryGroupUI::SetLabel(const std::string& text) {
    if (groupLabel) {
        groupLabel->SetText(text);
    }
}

void LibraryGroupUI::HideTemplate() {
    if (bookTemplate) {
        bookTemplate->GetObject().SetActive(false);
    }
}

void LibraryGroupUI::OnEnable() {
    // Zero is the value before any setup. A wide shelf filled while inactive skipped its fit, so
    // the size is applied again here.
    if (tileSize != 0) {
        SetGridSize(tileSize);
    }
}

void LibraryGroupUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("groupLabel", groupLabel)
        .Add("grid", grid)
        .Add("bookTemplate", bookTemplate)
        .Add("cellScale", cellScale);
}

}  // namespace core
