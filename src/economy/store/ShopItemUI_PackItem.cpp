#include "economy/store/ShopItemUI_PackItem.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopItemUI_PackItem>("ShopItemUI_PackItem");

}  // namespace

void ShopItemUI_PackItem::Setup(const GameItem& item, Popup* /*popup*/) {
    refData = item;
}

void ShopItemUI_PackItem::Bind(engine::Fields& fields) {
    fields.Add("icon", icon).Add("quantity", quantity);
}

}  // namespace core
