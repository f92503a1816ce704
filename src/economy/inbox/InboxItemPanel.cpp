/*
 * Fills one message tile and turns a tap on its collect button into a claim. Setup copies the
 * message, lets the tile grow in and clones a reward tile for each reward from a hidden template.
 * OnClickClaim hides the button and hands the rewards to the overlay, and Claim runs from the
 * overlay's callback. That callback carries the message id and a reference to the tile, not the
 * panel itself, so it does not depend on the panel's members.
 */
#include "economy/inbox/InboxItemPanel.h"

#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/CoreEvent.h"
#include "core/app/Runner.h"
#include "economy/quests/QuestRewardItem.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<InboxItemPanel>("InboxItemPanel");

constexpr std::string_view EVENT_UPDATE_BADGES = "updateBadges";
constexpr std::string_view EVENT_INBOX_CLAIMED = "inboxClaimed";
constexpr std::string_view NO_CODE = "none";

// The fallback applies only when the message has no "en" entry; an entry that is present but empty
// is shown empty.
std::string MessageText(const Inbox::InboxItem& item) {
    const auto english = item.text.find(std::string(InboxItemPanel::TEXT_LANGUAGE));
    return english != item.text.end() ? english->second : App::T(InboxItemPanel::DEFAULT_TEXT_KEY);
}

// Once the overlay has gone: the message is claimed whether or not its tile still stands, and the home hears of it.
void Claim(const std::string& uid, const engine::Ref<engine::Object>& tile) {
    if (Inbox* inbox = Inbox::Instance()) {
        inbox->DoClaim(uid);
    }
    SendEvent({std::string(EVENT_UPDATE_BADGES), std::string(NO_CODE), tile});
    SendEvent({std::string(EVENT_INBOX_CLAIMED), uid, tile});
}

}  // namespace

void InboxItemPanel::Setup(const Inbox::InboxItem& value, float spawnDelay, float spawnTime, const std::string& key) {
    engine::SetActive(rewardTemplate, false);
    tabKey = key;
    item = value;
    claiming = false;
    engine::Object& tile = GetObject();
    tile.SetName(std::string(NAME_PREFIX) + std::to_string(item.creationTS));
    tile.SetActive(true);
    engine::SetActive(claimed, false);
    if (infoTx) {
        infoTx->SetText(MessageText(item));
    }
    // The scale drops to 0 at once, before the delayed tween, so the tile stays unseen until its
    // turn comes.
    tile.GetTransform().SetLocalScale(0);
    engine::motion::Tween::Scale(tile, 1, spawnTime).SetDelay(spawnDelay);
    engine::SetActive(bttCollect, true);
    // Copies from an earlier Setup go first, or a tile that is set up again would show both sets
    // of rewards.
    ClearRewards();
    if (!rewardTemplate) {
        return;
    }
    engine::Object* parent = rewardTemplate->GetObject().Parent();
    for (const GameItem& reward : item.rewards) {
        QuestRewardItem& copy = engine::Instantiate(*rewardTemplate, parent);
        // The template was switched off above, so each copy is switched on explicitly.
        copy.GetObject().SetActive(true);
        copy.Setup(reward);
        rewards.emplace_back(copy.GetObject());
    }
}

void InboxItemPanel::ClearRewards() {
    for (const engine::Ref<engine::Object>& reward : rewards) {
        // A reward tile may already have been destroyed, which leaves its reference empty.
        if (reward) {
            engine::Destroy(*reward);
        }
    }
    rewards.clear();
}

void InboxItemPanel::OnClickClaim() {
    // A second tap before the button has gone opens nothing more.
    if (claiming) {
        return;
    }
    // Set before the overlay opens and cleared only by the next Setup.
    claiming = true;
    ShowClaimedMark(true);
    base::Log::Info("OnClickClaim:" + item.uid);
    RewardClaim::Show(item.rewards,
                      [uid = item.uid, tile = engine::Ref<engine::Object>(GetObject())] { Claim(uid, tile); });
}

void InboxItemPanel::ShowClaimedMark(bool /*animated*/) {
    engine::SetActive(bttCollect, false);
    // The button is hidden even when the tile has no claimed mark to show.
    if (!claimed) {
        return;
    }
    claimed->SetActive(true);
    engine::motion::Tween::PunchScale(*claimed, {CLAIMED_PUNCH, CLAIMED_PUNCH}, CLAIMED_PUNCH_SECONDS, 10, 1)
        .SetEase(engine::motion::Ease::InQuad);
}

void InboxItemPanel::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("icon", icon)
        .Add("infoTx", infoTx)
        .Add("rewardTemplate", rewardTemplate)
        .Add("bttCollect", bttCollect)
        .Add("claimed", claimed)
        .Method("OnClickClaim", [this] { OnClickClaim(); });
}

}  // namespace core
