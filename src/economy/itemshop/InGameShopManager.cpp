#include "economy/itemshop/InGameShopManager.h"

#include "core/popups/PopupManager.h"
#include "economy/itemshop/InGameShop.h"
#include "economy/itemshop/SwipeItemShop.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<InGameShopManager>("InGameShopManager");
}  // namespace

InGameShopManager* InGameShopManager::Show(std::string_view, std::string_view, Return, Failed) {
    return nullptr;
}
bool InGameShopManager::Initialize(std::string_view, std::string_view) {
    return false;
}
void InGameShopManager::SelectNewItem(int) {}
void InGameShopManager::Checkout() {}
void InGameShopManager::CloseButton() {}

void InGameShopManager::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("header", header)
        .Add("gemCost", gemCost)
        .Add("returnButton", returnButton)
        .Add("checkout", checkout)
        .Add("background", background)
        .Add("horizontalLayoutGroup", horizontalLayoutGroup)
        .Add("content", content)
        .Add("template", cellTemplate)
        .Add("selectableParticles", selectableParticles)
        .Add("safeArea", safeArea)
        .Add("inGameShop", inGameShop)
        .Add("swiper", swiper);
}

}  // namespace core
