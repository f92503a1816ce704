// The daily-prize popup: one tile per calendar day, the day to claim marked; any button claims it, and so do a tap
// on the background and the back key. While a claim's overlay shows, and once it has paid, the popup hears no more
// buttons, so the prize pays once. An overlay that went with its scene paid nothing, and the next button claims again.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace core {

class DailyPrizeItem;
class RewardClaim;

class PopupDailyPrize : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupDailyPrize";
    // The title of a day tile, with the day's number.
    static constexpr std::string_view DAY_TITLE_KEY = "day_x";

    // Opens the popup; onHidden runs once the claim is over and the popup has gone.
    static void Show(std::function<void()> onHidden);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    bool Claiming() const { return claimed || overlay; }

    // One slot per calendar day, in order.
    std::vector<engine::Ref<engine::Object>> days;
    // The hidden day tile that every slot gets a copy of.
    engine::Ref<DailyPrizeItem> dayTemplate;

protected:
    void Start() override;

private:
    void Fill();
    void ClearSlots();

    std::function<void()> onHidden;
    // The overlay of the claim under way, and whether a claim has come to its end.
    engine::Ref<RewardClaim> overlay;
    bool claimed = false;
};

}  // namespace core
