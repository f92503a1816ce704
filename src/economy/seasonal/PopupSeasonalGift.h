// A seasonal gift's popup, one design per gift, arriving with the downloaded popups: a layout for a single gift
// (its gems) and one for two (the gems beside a pack cell of the other gift). Any button, a tap outside and the back
// key claim it, once: while the claim's overlay shows, and once it has paid, the popup hears no more buttons. An
// overlay that went with its scene paid nothing, and the next button claims again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "core/widgets/IconsResources.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

class RewardClaim;
class ShopItemUI_PackItem;

class PopupSeasonalGift : public Popup {
public:
    // False when the key has no design, or its design is no seasonal-gift popup.
    static bool Show(std::string_view key, std::function<void()> onHide);
    // Opens a design as it stands, claiming nothing: any button just closes it.
    static void ShowDebug(std::string_view prefabName);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    bool Claiming() const { return claimed || overlay; }

    engine::Ref<engine::Object> oneGift;
    engine::Ref<engine::Object> twoGift;
    engine::Ref<engine::ui::Text> gemsQuantity;
    engine::Ref<engine::ui::Text> gemsQuantity2;
    engine::Ref<ShopItemUI_PackItem> customGift;
    std::vector<StoreIcon> icons;
    std::string popupKey;
    bool debug = false;

private:
    static PopupSeasonalGift* Create(std::string_view prefabName);
    void Fill();

    std::function<void()> onHide;
    // The overlay of the claim under way, and whether a claim has come to its end (the popup is closing).
    engine::Ref<RewardClaim> overlay;
    bool claimed = false;
};

}  // namespace core
