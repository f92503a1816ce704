#include "avatars/wardrobe/options/ClosetOptionButton.h"

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetOptionButton>("ClosetOptionButton");
}  // namespace

void ClosetOptionButton::Configure(ClosetSection section, const std::string& itemId, int itemPrice) {
    optionSection = section;
    id = itemId;
    price = itemPrice;
}
void ClosetOptionButton::Select() {}
void ClosetOptionButton::ShowNewMark(bool) {}
int ClosetOptionButton::SyncPrice(ClosetShop*) {
    return 0;
}
void ClosetOptionButton::OptionBuyed() {}
std::string ClosetOptionButton::fullId() const {
    return ClosetSectionName(optionSection) + "_" + id;
}
void ClosetOptionButton::OnItemUnlock(const std::string&) {}
void ClosetOptionButton::OnDestroy() {}

void ClosetOptionButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("myButton", myButton)
        .Add("background", background)
        .Add("foreground", foreground)
        .Add("cost", cost)
        .Add("priceTx", priceTx)
        .Add("m_new", m_new)
        .Add("m_locked", m_locked)
        .Add("m_event", m_event)
        .Add("showDebug", showDebug)
        .Add("debugRoot", debugRoot)
        .Add("debugTx", debugTx);
}

}  // namespace core
