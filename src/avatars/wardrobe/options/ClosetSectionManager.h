// The wardrobe's section bar: one button per section, showing those of the current set, with a highlight under
// the section on show. It serves the wardrobe screen and avatar creation alike, finding whichever of the two is
// among its parents and telling it which section the player picked.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/profile/ClosetSection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class ScrollRect;
}  // namespace engine::ui

namespace core {

class CharacterCreationManager;
class ClosetCamera;
class ClosetManager;
class ClosetOptionManager;
class ClosetSectionButton;

class ClosetSectionManager : public engine::Component {
public:
    // The wardrobe's set-up: the opening section, and the section names the book never shows.
    void InitializeCloset(ClosetSection opening, std::vector<std::string> disabled);
    // Avatar creation's set-up: hides the buttons of the sections named.
    void HideDisabledSections(const std::vector<std::string>& names);
    void Select(ClosetSection section);
    void ShowSectionsBySet();
    void ShowSection(ClosetSection section, bool visible);
    engine::Routine CR_HighlightCurrent();
    void DeselectCurrent();
    ClosetSectionButton* GetSelectedButton();
    void SetInitialSection(ClosetSection section);
    void HighlightCurrent();
    void ChangeClothes(ClosetSection section);
    ClosetSection GetCurrentSelected() const { return currentSelected; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<ClosetCamera> closetCamera;
    engine::Ref<ClosetOptionManager> optionManager;
    engine::Ref<engine::ui::ScrollRect> scroll;
    engine::Ref<engine::Object> selectLine;
    engine::Ref<engine::Object> upBg;
    engine::Ref<engine::Object> downBg;
    std::vector<engine::Ref<engine::Object>> empties;

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    // Looks for the screen among the parents unless one is known.
    void FindScreens();
    // The list whose scroll position each section keeps: the bar's own reference, else the option list's.
    engine::ui::ScrollRect* ListScroll() const;
    ClosetOptionManager* Options() const;
    bool IsDisabled(ClosetSection section) const;
    engine::Routine CR_RestoreScroll(float position);

    // The screen among the parents, shared by every bar.
    static inline engine::Ref<ClosetManager> closetManager;
    static inline engine::Ref<CharacterCreationManager> creationManager;

    ClosetSection currentSelected = ClosetSection::hair;
    std::map<ClosetSection, engine::Ref<engine::ui::Button>> sectionBt;
    std::map<ClosetSection, engine::Ref<ClosetSectionButton>> sectionClosetBt;
    std::map<ClosetSection, float> scrollLastPosition;
    std::vector<std::string> disabledSections;
};

}  // namespace core
