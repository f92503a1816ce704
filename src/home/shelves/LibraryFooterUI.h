// The tab bar at the foot of the home scene ("home", "season", "inbox", "store"): it moves a highlight to the
// tapped tab, recolours the tabs, shows their badges and tells the home runner which tab was chosen, which the book
// preview turns into a page switch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Transform;
}

namespace engine::ui {
class Button;
class Image;
class Shadow;
class Text;
}  // namespace engine::ui

namespace core {

class BookPreviewCanvasUI;

// One tab, filled in the scene.
struct LibraryFooterItem {
    int id = 0;
    std::string key;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::Transform> rcButton;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Shadow> shadow;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::Object> badge;
    engine::Ref<engine::Object> lockItem;

    void SetColorFX(engine::Color color);
    int GetIndex() const { return id; }
    void SetIndex(int index) { id = index; }
};

class LibraryFooterUI : public engine::Component {
public:
    void Initialize(const std::string& bookKey);
    // A tab was tapped; the banners and the limited-time offer switch tabs through it too.
    void ButtonSectionSelected(const std::string& itemKey);
    // The first tab whose key matches, ignoring case; null for none.
    LibraryFooterItem* GetFooterItem(std::string_view key);
    void DoTransition(const std::string& key);
    void AnimateSelection(LibraryFooterItem& item);
    // Selects the tab once the preview has opened and no transition runs.
    void SelectAfterTransition(const std::string& itemKey);
    void RefreshBadges(bool animated);
    void DisableCharactersIsEmpty(engine::ui::Button& button);
    static double DurationAnimation(std::string_view key);

    const std::string& CurrentSelected() const { return currentSelected; }

    bool Transitioning = true;

    void Bind(engine::Fields& fields) override;

    engine::Ref<BookPreviewCanvasUI> bookPreviewCanvasUI;
    std::vector<LibraryFooterItem> items;
    std::vector<engine::Ref<engine::Object>> categoryBadgeList;
    engine::Ref<engine::Transform> selection;
    engine::Color contrast;
    engine::Color lockedColor;

protected:
    void Start() override;

private:
    std::string currentSelected;
    std::string currentBook;
};

}  // namespace core
