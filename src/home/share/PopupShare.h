// Invites the player to share the game's link once, and rewards that with items: tapping "share" is enough, the
// share sheet's outcome is never known. The popup answers only its first "share" or "close", so the reward is
// granted once and the popup closes once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class PopupShare : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupShare";
    // What the active runner hears once the reward is granted.
    static constexpr std::string_view REWARDED_EVENT = "shareRewarded";

    // onClose runs once the popup closes, whether the player shared or not, and at once when it cannot open.
    static PopupShare* Show(std::function<void()> onClose);
    // Grants the reward list as its claim does: each item, then one save, then the runner's event.
    static void Claim(const std::vector<GameItem>& rewards);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onClose;
    // The reward on offer: the first item's picture and its count.
    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> rewardTxt;

private:
    void ShowReward(const std::vector<GameItem>& rewards);
    void RevealReward(std::vector<GameItem> rewards);
    void Close();

    // The first "share" or "close" has been answered; later tags are ignored.
    bool answered = false;
};

}  // namespace core
