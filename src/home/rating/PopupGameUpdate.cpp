/*
 * Offers a gift when the stored game version is behind the running one. IsAvailable makes the
 * comparison, Show opens the popup, and a button press closes it. OnDestroy then runs the caller's
 * callback and opens the reward overlay, which calls Claim on collection. The static alreadyShown
 * flag limits the offer within a process, while the version that Claim records ends it for later
 * ones.
 */
#include "home/rating/PopupGameUpdate.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Config.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupGameUpdate>("PopupGameUpdate");

// Built by appending: the compiler misreads a chain of + on these literals as an overflow.
void LogUpdate(std::string line, const std::string& versions) {
    base::Log::Info(line.append(versions));
}
}  // namespace

bool PopupGameUpdate::alreadyShown = false;

bool PopupGameUpdate::IsAvailable() {
    Game* game = App::GetGame();
    if (alreadyShown || game == nullptr) {
        return false;
    }
    const int stored = game->gameVersion();
    const int current = Util::GetGameVersion();
    // Must be tested before the comparison below: 0 is less than any positive version, so a
    // profile without one would otherwise be offered the gift.
    if (stored == 0) {
        LogUpdate("<color=lightblue>GameUpdate</color> Version not detected. Updating to ", std::to_string(current));
        game->SetgameVersion(current);
        return false;
    }
    if (stored < current) {
        LogUpdate("<color=lightblue>GameUpdate</color> Detected: ",
                  std::to_string(stored) + " >> " + std::to_string(current));
        return true;
    }
    LogUpdate("<color=lightblue>GameUpdate</color> No change detected: ", std::to_string(stored));
    return false;
}

PopupGameUpdate* PopupGameUpdate::Show(std::function<void()> onClose) {
    // Set before the popup is created, so a failed creation also uses up the offer until
    // CleanStatics resets the flag.
    alreadyShown = true;
    auto* popup = dynamic_cast<PopupGameUpdate*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // The callback runs even without a popup, so a caller waiting on it can go on.
        if (onClose) {
            onClose();
        }
        return nullptr;
    }
    popup->onClose = std::move(onClose);
    DialogText::Set(popup->gemsTxt, "x" + Util::NumberToString(Config::GetGameUpdateGems(), false));
    PopupManager::Show(popup);
    return popup;
}

void PopupGameUpdate::Claim(const std::vector<GameItem>& rewards) {
    Game* game = App::GetGame();
    if (game == nullptr) {
        return;
    }
    for (const GameItem& item : rewards) {
        game->ItemAdd(item, Analytics::ISOURCE_GAMEUPDATE);
    }
    const int version = Util::GetGameVersion();
    game->SetgameVersion(version);
    base::Log::Info("> Updated GameVersion to [" + std::to_string(version) + "]");
    // Saved last, so that the items and the new version go into the same save.
    game->Save(true, true);
}

void PopupGameUpdate::CleanStatics() {
    alreadyShown = false;
}

void PopupGameUpdate::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    // The tag is checked first, so an unknown tag leaves closing unset. The exchange lets only the
    // first accepted press reach Done.
    if ((tag != "ok" && tag != "close") || std::exchange(closing, true)) {
        return;
    }
    PopupManager::Done(this);
}

// Once the popup has gone the reward overlay shows the gift, and collecting it grants it. A game that quits
// meanwhile keeps the reward on offer, since the version is recorded only by the claim.
void PopupGameUpdate::OnDestroy() {
    // Without closing set, the popup was destroyed with no accepted press, so neither the callback
    // nor the reward follows.
    if (!closing || StageCallbacks::EndedByUnload(*this)) {
        return;
    }
    if (onClose) {
        onClose();
    }
    base::Log::Info("OnUpdateClaim");
    std::vector<GameItem> rewards = Config::GetGameUpdateGemsAsReward();
    // The lambda keeps its own copy of the rewards and calls a static method, because this popup
    // is gone by the time the player collects.
    RewardClaim::Show(rewards, [rewards] { Claim(rewards); });
}

void PopupGameUpdate::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("gemsTxt", gemsTxt);
}

}  // namespace core
