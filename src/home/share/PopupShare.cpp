/*
 * Offers the configured reward for sharing the game and carries it into the profile. Show labels
 * the popup with the reward, then one tap decides. "share" calls the app's share, counts it and
 * hands the rewards to an overlay, whose callback grants them and closes the popup; "close" skips
 * all that. Both paths end in Close, which passes onClose to the manager.
 */
#include "home/share/PopupShare.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/config/Config.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupShare>("PopupShare");

// The picture of a reward item; wardrobe pieces show the wardrobe.
std::string_view RewardPicture(GameItemType type) {
    switch (type) {
        case GameItemType::lives: return "ui/icon_ticket";
        case GameItemType::lives_infinite: return "ui/icon_infinite";
        case GameItemType::gems:
        case GameItemType::gems_small:
        case GameItemType::gems_medium:
        case GameItemType::gems_large: return "ui/icon_gem";
        default: return "ui/icon_wardrobe";
    }
}

}  // namespace

PopupShare* PopupShare::Show(std::function<void()> onClose) {
    auto* popup = dynamic_cast<PopupShare*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        base::Log::Error("PopupShare - cannot open the share popup");
        if (onClose) {
            onClose();
        }
        return nullptr;
    }
    popup->onClose = std::move(onClose);
    popup->ShowReward(Config::GetShareAppReward());
    PopupManager::Show(popup);
    return popup;
}

void PopupShare::ShowReward(const std::vector<GameItem>& rewards) {
    // Without a reward the icon and text stay as the template has them.
    if (rewards.empty()) {
        return;
    }
    const GameItem& first = rewards.front();
    if (rewardIcon) {
        rewardIcon->SetSprite(RewardPicture(first.type()));
    }
    std::string count = "x" + Util::NumberToString(first.quantity, false);
    // Only the first item is pictured, the others are just counted: three items led by a quantity
    // of 5 read "x5 +2".
    if (rewards.size() > 1) {
        count += " +" + std::to_string(rewards.size() - 1);
    }
    DialogText::Set(rewardTxt, std::move(count));
}

void PopupShare::Claim(const std::vector<GameItem>& rewards) {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    for (const GameItem& item : rewards) {
        game->ItemAdd(item, Analytics::ISOURCE_SHARE);
    }
    // One save after the loop covers the whole list, and the event follows it, so a listener finds
    // the items already granted. Without a game there is neither a grant nor an event.
    game->Save(false, true);
    SendEvent(CoreEvent{std::string(REWARDED_EVENT), "none", {}});
}

void PopupShare::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    // The tag is tested first, so an unknown tag stops the condition early and does not use up the
    // single answer.
    if ((tag != "share" && tag != "close") || std::exchange(answered, true)) {
        return;
    }
    if (tag == "share") {
        App::ShareApp();
        if (Game* game = App::GetGame()) {
            game->SetsharedAppReward(game->sharedAppReward() + 1);
        }
        RevealReward(Config::GetShareAppReward());
        return;
    }
    Close();
}

// The popup stays under the reward overlay until the player collects the reward, then goes with it.
void PopupShare::RevealReward(std::vector<GameItem> rewards) {
    // The callback owns a copy of the list and Claim is static, so the reward is granted even if
    // the popup is gone by then; only the close depends on it.
    RewardClaim::Show(rewards, [popup = engine::Ref<PopupShare>(this), rewards] {
        Claim(rewards);
        if (popup) {
            popup->Close();
        }
    });
}

void PopupShare::Close() {
    PopupManager::Done(this, std::exchange(onClose, nullptr));
}

void PopupShare::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("rewardIcon", rewardIcon).Add("rewardTxt", rewardTxt);
}

}  // namespace core
