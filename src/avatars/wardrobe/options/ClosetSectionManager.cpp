/*
 * Runs the bar of section buttons: it maps each section to its button, passes a choice on to the
 * wardrobe or the creation screen, and remembers how far each section's list was scrolled. Wake
 * must have filled the maps before sections can be shown, hidden or highlighted. Most steps hinge
 * on currentSelected, so what concerns the old section has to be done before it changes.
 * Highlighting and scroll restoring run as routines that wait for the end of the frame.
 */
#include "avatars/wardrobe/options/ClosetSectionManager.h"

#include <algorithm>
#include <exception>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/ClosetTopSectionItem.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionButton.h"
#include "base/Log.h"
#include "core/audio/AudioManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetSectionManager>("ClosetSectionManager");

// A set's fillers when no top tab says otherwise.
constexpr int DEFAULT_EMPTY_ACTIVES = 2;

// Hidden siblings do not count: after two hidden children, the third is first if active. An object
// without a parent counts as first, and one whose siblings are all hidden, itself included, does
// not.
bool IsFirstActiveSibling(const engine::Object& object) {
    const engine::Object* parent = object.Parent();
    if (parent == nullptr) return true;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
        const engine::Object& sibling = parent->Child(i);
        if (sibling.ActiveSelf()) return &sibling == &object;
    }
    return false;
}
}  // namespace

void ClosetSectionManager::Wake() {
    for (const engine::Ref<engine::Object>& child : GetObject().Children()) {
        auto* button = child->GetComponent<engine::ui::Button>();
        auto* section = child->GetComponent<ClosetSectionButton>();
        // Children lacking either component are no section buttons and are skipped.
        if (button == nullptr || section == nullptr) continue;
        const ClosetSection key = section->m_section;
        sectionBt[key] = button;
        sectionClosetBt[key] = section;
        // The key is captured by value, since the loop's variable is gone by the time of a tap.
        button->onClick.Subscribe(*this, [this, key] { Select(key); });
    }
}

void ClosetSectionManager::OnDestroy() {
    closetManager.Reset();
}

void ClosetSectionManager::FindScreens() {
    // One screen found is enough, so the search up the parents is not repeated after that.
    if (closetManager || creationManager) return;
    closetManager = GetObject().GetComponentInParent<ClosetManager>();
    creationManager = GetObject().GetComponentInParent<CharacterCreationManager>();
}

// A bound scroll wins; otherwise it is the one around the option list, which may be missing.
engine::ui::ScrollRect* ClosetSectionManager::ListScroll() const {
    if (scroll) return scroll.Get();
    ClosetOptionManager* options = Options();
    return options != nullptr ? options->GetObject().GetComponentInParent<engine::ui::ScrollRect>() : nullptr;
}

// Prefers the bound manager, then the wardrobe's, then the creation screen's. It does not search
// for the screens itself, so FindScreens has to run first for the last two to be of use.
ClosetOptionManager* ClosetSectionManager::Options() const {
    if (optionManager) return optionManager.Get();
    if (closetManager && closetManager->optionManager) return closetManager->optionManager.Get();
    if (creationManager && creationManager->optionManager) return creationManager->optionManager.Get();
    return nullptr;
}

bool ClosetSectionManager::IsDisabled(ClosetSection section) const {
    return std::ranges::find(disabledSections, ClosetSectionName(section)) != disabledSections.end();
}

// The section and the disabled names are both set before ShowSectionsBySet, which picks the tab by
// the one and leaves out buttons by the other.
void ClosetSectionManager::InitializeCloset(ClosetSection opening, std::vector<std::string> disabled) {
    base::Log::Info("<b>== CLOSET INITIALIZED IN SECTION <color=orange>{0}</color></b> ==", ClosetSectionName(opening));
    currentSelected = opening;
    StartRoutine(CR_HighlightCurrent());
    disabledSections = std::move(disabled);
    ShowSectionsBySet();
}

void ClosetSectionManager::HideDisabledSections(const std::vector<std::string>& names) {
    // An empty list changes nothing, not even the names disabled earlier.
    if (names.empty()) return;
    disabledSections = names;
    std::size_t hidden = 0;
    for (const auto& [section, button] : sectionBt) {
        // Stops once as many buttons are hidden as there are names. A name without a button is
        // never counted, so the loop then runs to its end.
        if (hidden >= names.size()) break;
        if (!button || !IsDisabled(section)) continue;
        button->GetObject().SetActive(false);
        ++hidden;
    }
}

// Tapping the section already chosen plays the sound and does nothing else, so its list keeps its
// place.
void ClosetSectionManager::Select(ClosetSection section) {
    AudioManager::Play("Ui_Tap_Custom_Left");
    if (section == currentSelected) return;

    FindScreens();
    if (engine::ui::ScrollRect* list = ListScroll()) {
        // Must be read before the options are hidden and the section changes, so that the old
        // list's position is stored under the old section.
        scrollLastPosition[currentSelected] = list->NormalisedPosition().y;
    }
    if (auto found = sectionClosetBt.find(currentSelected); found != sectionClosetBt.end() && found->second) {
        found->second->Deselect();
    }
    if (ClosetOptionManager* options = Options()) options->OptionsHideCurrent();

    currentSelected = section;
    if (closetManager) {
        closetManager->SectionSelect(section, false);
    } else if (creationManager) {
        creationManager->SectionSelect(section, false);
    }
    // A section opened for the first time has no stored position, and its scroll is left as it is.
    if (auto remembered = scrollLastPosition.find(section); remembered != scrollLastPosition.end()) {
        StartRoutine(CR_RestoreScroll(remembered->second));
    }
}

// Waits because the new section's options have only just been shown in this frame. The position is
// taken by value, so it lives in the routine across the wait; the list is looked up again
// afterwards, and its horizontal position is kept.
engine::Routine ClosetSectionManager::CR_RestoreScroll(float position) {
    co_await engine::EndOfFrame();
    if (engine::ui::ScrollRect* list = ListScroll()) {
        list->SetNormalisedPosition({list->NormalisedPosition().x, position});
    }
}

void ClosetSectionManager::ShowSectionsBySet() {
    FindScreens();
    // Everything is hidden first, so buttons of the previous set cannot linger. Without a matching
    // tab they all stay hidden and the default number of fillers shows.
    for (const auto& [section, button] : sectionBt) {
        if (button) button->GetObject().SetActive(false);
    }
    int emptyActives = DEFAULT_EMPTY_ACTIVES;
    if (closetManager) {
        for (const engine::Ref<ClosetTopSectionItem>& tab : closetManager->TopSections()) {
            if (!tab || tab->section != currentSelected) continue;
            for (ClosetSection visible : tab->visibleSections) ShowSection(visible, true);
            emptyActives = tab->emptyActives;
            break;
        }
    }
    for (std::size_t i = 0; i < empties.size(); ++i) {
        // With four fillers and a count of 2, numbers 0 and 1 show while 2 and 3 are hidden.
        engine::SetActive(empties[i], static_cast<int>(i) < emptyActives);
    }
}

void ClosetSectionManager::ShowSection(ClosetSection section, bool visible) {
    // Being disabled blocks only showing; hiding such a section still goes through.
    if (visible && IsDisabled(section)) return;
    auto found = sectionBt.find(section);
    if (found == sectionBt.end() || !found->second) {
        base::Log::Warning("Can't find section:" + ClosetSectionName(section));
        return;
    }
    found->second->GetObject().SetActive(visible);
}

engine::Routine ClosetSectionManager::CR_HighlightCurrent() {
    // The current section is read after this wait, so if it changes again within the frame, the
    // last choice gets the highlight.
    co_await engine::EndOfFrame();
    ClosetSectionButton* button = GetSelectedButton();
    if (button == nullptr) {
        base::Log::Warning("Not found SECTION BUTTON");
        co_return;
    }
    try {
        button->Select();
        // The upper background shows only when no visible button stands before the chosen one.
        engine::SetActive(upBg, IsFirstActiveSibling(button->GetObject()));
        if (selectLine) selectLine->SetParent(&button->GetObject());
    } catch (const std::exception&) {
        // A half-built bar still shows its sections; the highlight is only a decoration.
    }
    engine::SetActive(downBg, false);
}

void ClosetSectionManager::DeselectCurrent() {
    if (ClosetSectionButton* button = GetSelectedButton()) button->Deselect();
}

// Uses find rather than indexing, which would add an empty entry for a section without a button.
// Callers must handle null.
ClosetSectionButton* ClosetSectionManager::GetSelectedButton() {
    auto found = sectionClosetBt.find(currentSelected);
    if (found == sectionClosetBt.end() || !found->second) {
        base::Log::Error("GetSelectedButton - Not found Section: {0}", ClosetSectionName(currentSelected));
        return nullptr;
    }
    return found->second.Get();
}

// Unlike Select, this tells no screen, stores no scroll position and plays no sound; it only moves
// the highlight.
void ClosetSectionManager::SetInitialSection(ClosetSection section) {
    currentSelected = section;
    StartRoutine(CR_HighlightCurrent());
}

void ClosetSectionManager::HighlightCurrent() {
    StartRoutine(CR_HighlightCurrent());
}

// Select comes first because ShowSectionsBySet picks the tab by the current section. The bar is
// rebuilt even when Select returns early for an unchanged section.
void ClosetSectionManager::ChangeClothes(ClosetSection section) {
    Select(section);
    ShowSectionsBySet();
}

// The disabled sections, the button maps and the scroll positions are not bound, as they are
// filled at run time.
void ClosetSectionManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("closetCamera", closetCamera)
        .Add("optionManager", optionManager)
        .Add("scroll", scroll)
        .Add("selectLine", selectLine)
        .Add("upBg", upBg)
        .Add("downBg", downBg)
        .Add("empties", empties);
}

}  // namespace core
