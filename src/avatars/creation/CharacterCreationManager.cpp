#include "avatars/creation/CharacterCreationManager.h"

#include "avatars/creation/CreationBodyButton.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<CharacterCreationManager>("CharacterCreationManager");
}  // namespace

void CharacterCreationManager::Show(std::string_view, Loaded, Return, bool) {}
bool CharacterCreationManager::HandleEscape() {
    return false;
}
bool CharacterCreationManager::IsOpen() {
    return false;
}
void CharacterCreationManager::SectionSelect(ClosetSection, bool) {}
void CharacterCreationManager::OptionSelect(ClosetSection, const std::string&, int, bool, bool) {}
void CharacterCreationManager::SelectBodyType(const std::string&) {}
void CharacterCreationManager::SelectBodyType(int) {}
void CharacterCreationManager::ItemBuyed(ClosetSection, const std::string&) {}
void CharacterCreationManager::AvatarReset(ClosetSection) {}
bool CharacterCreationManager::CartHasItems() const {
    return false;
}
void CharacterCreationManager::CheckOut(std::function<void()>, std::function<void()>) {}
void CharacterCreationManager::Done() {}
AvatarPlayer* CharacterCreationManager::Avatar() const {
    return avatarPlayer.Get();
}
void CharacterCreationManager::Start() {}
void CharacterCreationManager::OnDestroy() {}

void CharacterCreationManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("avatarRoot", avatarRoot)
        .Add("sectionManager", sectionManager)
        .Add("optionManager", optionManager)
        .Add("closetCamera", closetCamera)
        .Add("doneButtton", doneButtton)
        .Add("closetShop", closetShop)
        .Add("bodyOptions", bodyOptions)
        .Add("defaultName", defaultName)
        .Add("defaultDress", defaultDress)
        .Add("pricedSections", pricedSections)
        .Method("SelectBodyType", [this](std::string_view id) { SelectBodyType(std::string(id)); });
}

}  // namespace core
