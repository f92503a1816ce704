#include "avatars/wardrobe/options/ClosetOptionManager.h"

#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetOptionManager>("ClosetOptionManager");
}  // namespace

void ClosetOptionManager::OptionsShow(ClosetSection, std::vector<std::string>, const std::string&, std::vector<int>) {}
ClosetOptionButton* ClosetOptionManager::OptionGet(ClosetSection, const std::string&) const {
    return nullptr;
}
void ClosetOptionManager::OptionsHideCurrent() {}
void ClosetOptionManager::OptionsDeselectCurrent() {}
int ClosetOptionManager::SyncItemPrices(ClosetShop*) {
    return 0;
}
engine::Object* ClosetOptionManager::Highlight() const {
    return highlight.Get();
}
void ClosetOptionManager::Wake() {}

void ClosetOptionManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("template", optionTemplate).Add("content", content).Add("highlight", highlight);
}

}  // namespace core
