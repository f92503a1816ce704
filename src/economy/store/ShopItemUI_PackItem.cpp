/*
 * Fills one cell of a pack with an item's quantity and, where the popup supplies one, its icon.
 * Setup can be called again to reuse a cell, since it replaces the stored item and shows the
 * object.
 */
#include "economy/store/ShopItemUI_PackItem.h"

#include "economy/offers/PopupSpecialOffer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<ShopItemUI_PackItem>("ShopItemUI_PackItem");

constexpr int MINUTES_AN_HOUR = 60;

}  // namespace

std::string ShopItemUI_PackItem::QuantityText(const GameItem& item) {
    if (item.type() == GameItemType::lives_infinite) {
        // Integer division drops the remaining minutes: 90 gives "1h" and 120 gives "2h", while 59
        // stays "59m".
        return item.quantity >= MINUTES_AN_HOUR ? std::to_string(item.quantity / MINUTES_AN_HOUR) + "h"
                                                : std::to_string(item.quantity) + "m";
    }
    return "x" + std::to_string(item.quantity);
}

void ShopItemUI_PackItem::Setup(const GameItem& item, Popup* popup) {
    refData = item;
    GetObject().SetActive(true);
    if (quantity) {
        quantity->SetText(QuantityText(item));
    }
    // The cast gives null for a null popup or one of another kind, and the icon then keeps its
    // current sprite.
    if (const auto* offer = dynamic_cast<const PopupSpecialOffer*>(popup); offer != nullptr && icon) {
        if (const engine::ui::Sprite* sprite = offer->getSprite(item.type())) {
            icon->SetSprite(sprite->path);
        }
    }
}

void ShopItemUI_PackItem::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("icon", icon).Add("quantity", quantity);
}

}  // namespace core
