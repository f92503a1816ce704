#include "avatars/wardrobe/options/ClosetSectionManager.h"

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionButton.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetSectionManager>("ClosetSectionManager");
}  // namespace

void ClosetSectionManager::InitializeCloset(ClosetSection, std::vector<std::string>) {}
void ClosetSectionManager::HideDisabledSections(const std::vector<std::string>&) {}
void ClosetSectionManager::Select(ClosetSection) {}
void ClosetSectionManager::ShowSectionsBySet() {}
void ClosetSectionManager::ShowSection(ClosetSection, bool) {}
engine::Routine ClosetSectionManager::CR_HighlightCurrent() {
    co_return;
}
void ClosetSectionManager::DeselectCurrent() {}
ClosetSectionButton* ClosetSectionManager::GetSelectedButton() {
    return nullptr;
}
void ClosetSectionManager::SetInitialSection(ClosetSection) {}
void ClosetSectionManager::HighlightCurrent() {}
void ClosetSectionManager::ChangeClothes(ClosetSection) {}
void ClosetSectionManager::Wake() {}
void ClosetSectionManager::OnDestroy() {}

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
