#include "avatars/wardrobe/ClosetManager.h"

#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetManager>("ClosetManager");
}  // namespace

void ClosetManager::Show(std::string_view, Loaded, Return, bool) {}
void ClosetManager::Show(std::string_view, AvatarDress, Loaded, Return) {}
bool ClosetManager::HandleEscape() {
    return false;
}
bool ClosetManager::IsOpen() {
    return false;
}

void ClosetManager::SectionSelect(ClosetSection, bool) {}
void ClosetManager::OptionSelect(ClosetSection, const std::string&, int, bool, bool) {}
void ClosetManager::SelectTopSection(ClosetSection) {}
void ClosetManager::ButtonReturn() {}
void ClosetManager::SaveAndClose() {}
void ClosetManager::OnButtonRecreate() {}
void ClosetManager::ItemBuyed(ClosetSection, const std::string&) {}
void ClosetManager::AvatarReset(ClosetSection) {}
bool ClosetManager::CartHasItems() const {
    return false;
}
void ClosetManager::CheckOut(std::function<void()>, std::function<void()>) {}
void ClosetManager::EmptyCart() {}
AvatarPlayer* ClosetManager::Avatar() const {
    return avatarPlayer.Get();
}

void ClosetManager::Wake() {}
void ClosetManager::Start() {}
void ClosetManager::OnEnable() {}
void ClosetManager::OnDestroy() {}

void ClosetManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("avatarRoot", avatarRoot)
        .Add("sectionManager", sectionManager)
        .Add("optionManager", optionManager)
        .Add("closetCamera", closetCamera)
        .Add("highlight", highlight)
        .Add("closetZoomAnim", closetZoomAnim)
        .Add("backgroundContainer", backgroundContainer)
        .Add("closetShop", closetShop)
        .Add("sectionName", sectionName)
        .Add("returnButton", returnButton)
        .Add("closeButton", closeButton)
        .Add("resetCharacter", resetCharacter)
        .Add("colorSectionLock", colorSectionLock)
        .Add("colorSectionUnselect", colorSectionUnselect)
        .Add("topSectionsRoot", topSectionsRoot)
        .Add("eventPopup", eventPopup)
        .Add("eventTx", eventTx)
        .Method("ButtonReturn", [this] { ButtonReturn(); })
        .Method("OnButtonRecreate", [this] { OnButtonRecreate(); });
}

}  // namespace core
