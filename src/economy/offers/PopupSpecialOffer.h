// The special offer's popup: the offer's contents, price, discount and countdown, and its buy button.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "core/profile/GameItem.h"
#include "core/widgets/IconsResources.h"
#include "economy/store/ShopConfig.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Text;
}

namespace core {

class ShopItemUI_PackItem;

class PopupSpecialOffer : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSpecialOffer";

    // Opens the popup for the selected offer. With none (a refetch may have dropped it) nothing opens and the
    // offer's buttons go away.
    static void Show(std::function<void()> onHide);
    // The popup's picture for an item type, or null.
    const engine::ui::Sprite* getSprite(GameItemType type) const;

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void ShowPopup() override;
    void OnShowed() override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> m_price;
    engine::Ref<engine::ui::Text> m_discount;
    // What carries the discount; an offer without one leaves it out.
    engine::Ref<engine::Object> discountBadge;
    engine::Ref<engine::ui::Text> m_timer;
    engine::Ref<engine::ui::Text> m_gemsQuantity;
    // What carries the gems; an offer without gems leaves it out.
    engine::Ref<engine::Object> gemsRow;
    engine::Ref<ShopItemUI_PackItem> m_itemTemplate;
    engine::Ref<engine::Object> m_itemRoot;
    engine::Ref<engine::Object> timer;
    std::vector<StoreIcon> icons;
    std::map<GameItemType, engine::ui::SpritePtr> iconsDic;
    ShopConfig::Item data;
    std::function<void()> onHide;

protected:
    void OnDestroy() override;

private:
    void Fill();
    void AddPackCell(const GameItem& item);
    void OnPurchase();
    void Unsubscribe();
    engine::Routine CR_Countdown(std::int64_t end);

    engine::Subscription purchaseSubscription;
};

}  // namespace core
