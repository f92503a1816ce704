// The tab bar at the foot of the home scene ("home", "season", "inbox", "store"): it moves a highlight to the
// tapped tab, recolours the tabs, shows their badges and tells the home runner which tab was chosen, which the book
// preview turns into a page switch.
//
// The scene lists the tabs by key and object; each tab object is a button whose children "Icon" (an image),
// "Label" (a text) and "Lock" are found by name, whose first shadow is its effect and whose first badge counter
// (on the tab or below it) is its badge:
//
//     <LibraryFooterUI items="home=#Home season=#Season inbox=#Inbox store=#Store" selection="#Selection"
//                      contrast="@muted" bookPreviewCanvasUI="#BookPreview"/>
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class Image;
class Shadow;
class Text;
}  // namespace engine::ui

namespace core {

class BookPreviewCanvasUI;
class badgeManager;

// One tab, filled in the scene.
struct LibraryFooterItem {
    int id = 0;
    std::string key;
    engine::Ref<engine::ui::Button> button;
    // The tab's object, whose rectangle the highlight takes.
    engine::Ref<engine::Object> rcButton;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Shadow> shadow;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<badgeManager> badge;
    engine::Ref<engine::Object> lockItem;

    // Colours the icon, the shadow and the label.
    void SetColorFX(engine::Color color);
    int GetIndex() const { return id; }
    void SetIndex(int index) { id = index; }
    // Takes the button, the icon, the label, the badge and the lock from the tab's object.
    void FillFrom(engine::Object& tab);
};

class LibraryFooterUI : public engine::Component {
public:
    static constexpr std::string_view HOME = "home";
    static constexpr std::string_view CLOSET = "closet";
    static constexpr std::string_view CLICK_FOOTER = "clickFooter";
    static constexpr double SELECTION_SECONDS = 0.2;
    // Into a transition, the tab chosen lights up at this share of it; the rest of it passes before the next.
    static constexpr double LIGHT_UP_SHARE = 0.3;

    void Initialize(const std::string& bookKey);
    // A tab was tapped; the banners and the limited-time offer switch tabs through it too.
    void ButtonSectionSelected(const std::string& itemKey);
    // The first tab whose key matches, ignoring case; null for none.
    LibraryFooterItem* GetFooterItem(std::string_view key);
    // Moves to the tab of the key; a key without a tab changes nothing.
    void DoTransition(const std::string& key);
    void AnimateSelection(LibraryFooterItem& item);
    // Selects the tab once the preview has opened and no transition runs.
    void SelectAfterTransition(const std::string& itemKey);
    // Refreshes the other badges of the home's tabs, then the footer's own.
    void RefreshBadges(bool animated);
    // Lets the button be used only when the current book has character cards to show.
    void DisableCharactersIsEmpty(engine::ui::Button& button);
    static double DurationAnimation(std::string_view key);

    const std::string& CurrentSelected() const { return currentSelected; }

    bool Transitioning = true;

    void Bind(engine::Fields& fields) override;

    engine::Ref<BookPreviewCanvasUI> bookPreviewCanvasUI;
    std::vector<LibraryFooterItem> items;
    std::vector<engine::Ref<badgeManager>> categoryBadgeList;
    // The highlight, moved over the chosen tab.
    engine::Ref<engine::Object> selection;
    engine::Color contrast;
    engine::Color lockedColor;

protected:
    void Start() override;
    // Hiding the footer stops its routines: a transition cut short ends at once, and a highlight that had not
    // found its place looks for it again when the footer shows.
    void OnEnable() override;
    void OnDisable() override;

private:
    bool PreviewBusy() const;
    // Colours the tab of the key; warns when there is none.
    void ColorItem(std::string_view key, engine::Color color);
    // The highlight's x over the tab, in the highlight's parent.
    float SelectionXFor(const LibraryFooterItem& item) const;
    void PlaceSelection();
    engine::Routine CR_PlaceSelection();
    engine::Routine CR_TransitionTimer();
    // Lights the chosen tab and frees the footer, once the transition under way is over or cut short.
    void FinishTransition();
    engine::Routine CR_SelectAfterTransition(std::string itemKey);

    std::string currentSelected;
    std::string currentBook;
    bool initialized = false;
    bool placingSelection = false;
    bool timingTransition = false;
    engine::RoutineHandle transitionTimer;
};

}  // namespace core

namespace engine {

// "key=#Tab key=#Tab ...": the tabs in order, each taking its parts from the object named.
template <>
struct FieldTraits<std::vector<core::LibraryFooterItem>> {
    static bool Parse(std::string_view text, std::vector<core::LibraryFooterItem>& value, FieldContext& context,
                      int line);
};

}  // namespace engine
