// The small cell that shows one non-gem item of a pack in the offer popups. The record that maps an item type to its
// icon there is the runners' StoreIcon, written in a template as `icons="8=ui/icon_ticket 9=ui/icon_infinite"`.
#pragma once

#include <string>

#include "core/profile/GameItem.h"
#include "core/widgets/IconsResources.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class Popup;

class ShopItemUI_PackItem : public engine::Component {
public:
    // Shows the cell with the item's quantity; in the special-offer popup its icon is the one that popup maps to
    // the item's type.
    void Setup(const GameItem& item, Popup* popup);
    // "1h" for an infinite-lives item of 60 minutes or more (whole hours), "45m" below; "x5" for any other item.
    static std::string QuantityText(const GameItem& item);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> quantity;
    GameItem refData;
};

}  // namespace core
