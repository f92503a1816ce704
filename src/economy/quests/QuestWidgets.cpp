/*
 * Draws the reward tiles, the quest tiles and the quest information popup, and pays out a claimed
 * tier. Setup copies a status into the tile and builds the view from it; UpdateProgress later
 * swaps that copy and redraws the bar and buttons. A claim runs from OnClickClaim through the
 * RewardClaim overlay to GrantClaim, which adds the rewards, records the claim and saves. The
 * tile's status is a snapshot that may have aged by then, so GrantClaim asks Quest again before
 * paying.
 */
#include <algorithm>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/PopupQuestInfo.h"
#include "economy/quests/QuestItemPanel.h"
#include "economy/quests/QuestRewardItem.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {
// The && chain stops at the first registration that yields false, so the types after it would stay
// unregistered.
const bool registered = engine::RegisterComponent<QuestRewardItem>("QuestRewardItem") &&
                        engine::RegisterComponent<QuestItemPanel>("QuestItemPanel") &&
                        engine::RegisterComponent<PopupQuestInfo>("PopupQuestInfo");

constexpr std::string_view DEFAULT_ICON = "default";
constexpr std::string_view HIDDEN_TEXT = "quest_hidden";
constexpr std::string_view CLAIMED_EVENT = "questClaimed";

// An empty reference is skipped, which lets a template leave out parts of the tile.
void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

// The analytics source of a claimed tier's rewards.
std::string RewardTag(const Quest::QuestStatusInfo& status) {
    // Daily tags end with the category, while global tags also carry the tier: category "shoes" at
    // tier 2 ends in "_shoes2", so the income of each tier can be told apart.
    if (status.group == Quest::Group::daily) {
        return std::string(Analytics::ISOURCE_REWARDDAILY) + "_" + status.strCategory;
    }
    return std::string(Analytics::ISOURCE_REWARDQUEST) + "_" + status.strCategory + std::to_string(status.tier);
}

}  // namespace

// ---- One reward

void QuestRewardItem::Setup(const GameItem& item) {
    if (closetIcon) {
        closetIcon->GetObject().SetActive(false);
    }
    if (icon) {
        icon->GetObject().SetActive(true);
        // The picture is looked up by the numeric item type. Without a runner or a matching
        // sprite, the image keeps what the template gave it.
        const Runner* runner = App::GetRunner();
        if (const engine::ui::Sprite* sprite =
                runner != nullptr ? runner->getSprite(static_cast<int>(item.type())) : nullptr) {
            icon->SetSprite(sprite->path);
        }
    }
    if (quantityTx) {
        quantityTx->SetText(item.IsCloset() ? std::string() : "x" + std::to_string(item.quantity));
    }
}

void QuestRewardItem::Bind(engine::Fields& fields) {
    fields.Add("icon", icon).Add("closetIcon", closetIcon).Add("quantityTx", quantityTx);
}

// ---- The quest tile

engine::ui::SpritePtr QuestItemPanel::LoadIcon(const Quest::QuestStatusInfo& status) {
    // The quest's own icon name wins over the category name. For the episodes quest a non-zero
    // label is appended: icon "ep" with label 5 gives "icons/quests/ep5", while label 0 leaves
    // "icons/quests/ep".
    std::string path = std::string(Quest::ICONS_FOLDER) + (status.icon.empty() ? status.strCategory : status.icon);
    if (status.category == Quest::Category::episodes && status.label != 0) {
        path += std::to_string(status.label);
    }
    if (engine::ui::SpritePtr sprite = ResourcesEx::LoadSprite(path)) {
        return sprite;
    }
    base::Log::Warning("Not found icon " + path + ", trying to load the default quest icon");
    const std::string fallback = std::string(Quest::ICONS_FOLDER) + std::string(DEFAULT_ICON);
    if (engine::ui::SpritePtr sprite = ResourcesEx::LoadSprite(fallback)) {
        return sprite;
    }
    base::Log::Warning("Not found icon " + fallback);
    return nullptr;
}

std::string QuestItemPanel::ProgressText(std::int32_t value, std::int32_t require) {
    return Util::NumberToString(value, false) + " / " + Util::NumberToString(require, false);
}

void QuestItemPanel::Setup(const Quest::QuestStatusInfo& value, float spawnDelay, float spawnTime,
                           const std::string& key) {
    // The template object sits among the tiles it is copied to, so it is hidden here and
    // AddRewards switches each copy on.
    if (rewardTemplate) {
        rewardTemplate->GetObject().SetActive(false);
    }
    tabKey = key;
    status = value;
    GetObject().SetName("daily_" + status.strCategory);
    GetObject().SetActive(true);
    SetActive(claimed, false);
    if (progress) {
        progress->GetObject().SetActive(true);
    }
    if (icon) {
        if (engine::ui::SpritePtr sprite = LoadIcon(status)) {
            icon->SetSprite(std::move(sprite));
        }
    }
    SetText(infoTx, status.GetTitle());
    ShowProgress();

    // The tile starts at scale zero and grows to full size after its delay, so a list can bring
    // its tiles in one after another by passing rising delays.
    GetTransform().SetLocalScale(0);
    engine::motion::Tween::Scale(*this, 1, spawnTime).SetDelay(spawnDelay).BindTo(*this);

    // A hidden quest stays covered until its tier can be claimed: with a target of 10 it is
    // covered at 9 and revealed at 10. A fully claimed quest (tier -1) is not covered either.
    const bool hiddenNow = status.hidden && !status.IsClaimable() && status.tier >= 0;
    if (status.group == Quest::Group::global) {
        SetActive(showPanel, !hiddenNow);
        SetActive(hiddenPanel, hiddenNow);
        if (hiddenNow) {
            SetText(hiddenTx, App::T(HIDDEN_TEXT));
        }
    }
    ShowButtons();
    AddRewards();
    // This has to follow ShowButtons, which takes tier -1 for a quest that is not claimable and
    // turns the in-progress button on; the claimed mark turns it off again.
    if (status.tier < 0) {
        ShowClaimedMark(false);
    }
}

// Redraws the bar, its text and the buttons or claimed mark. Picture, title, rewards and the
// hidden cover stay as Setup left them.
void QuestItemPanel::UpdateProgress(const Quest::QuestStatusInfo& value) {
    status = value;
    ShowProgress();
    if (status.tier < 0) {
        ShowClaimedMark(false);
    } else {
        ShowButtons();
    }
}

void QuestItemPanel::ShowProgress() {
    // The count is capped at the target, so 12 of 10 reads "10 / 10" with a full bar. The range's
    // upper end is at least 1, which keeps the slider from getting an empty range when the target
    // is 0.
    const std::int32_t shown = std::min(status.value, status.require);
    SetText(progressTx, ProgressText(shown, status.require));
    if (progress) {
        progress->SetRange(0, static_cast<float>(std::max(status.require, 1)));
        progress->SetValueQuietly(static_cast<float>(shown));
    }
}

// While a claim is under way both buttons stay off, even if UpdateProgress arrives behind the
// overlay.
void QuestItemPanel::ShowButtons() {
    const bool claimable = status.IsClaimable();
    SetActive(bttCollect, claimable && !claiming);
    SetActive(bttInProgress, !claimable && !claiming);
}

void QuestItemPanel::AddRewards() {
    if (!rewardTemplate) {
        return;
    }
    engine::Object& model = rewardTemplate->GetObject();
    for (const GameItem& reward : status.rewards) {
        QuestRewardItem& tile = engine::Instantiate(*rewardTemplate, model.Parent());
        tile.GetObject().SetActive(true);
        tile.Setup(reward);
    }
}

void QuestItemPanel::OnClickClaim() {
    if (claiming || !status.IsClaimable()) {
        return;
    }
    // Set before the overlay is requested, for two reasons: a second tap must find it set, and
    // Show runs the callback at once when its template is missing, in which case FinishClaim has
    // already cleared the flag when Show returns.
    claiming = true;
    ShowClaimedMark(true);
    base::Log::Info("OnClickClaim:" + status.strCategory);
    // A copy, because UpdateProgress may replace the member while the overlay is open, and the
    // claim must stay tied to the tier that was tapped.
    const Quest::QuestStatusInfo claimedStatus = status;
    // The callback holds a reference that turns empty when the tile is destroyed, plus its own
    // copies of the panel and key, so it can pay without the tile. Timeout 0 makes the overlay
    // wait for a tap.
    RewardClaim::Show(
        status.rewards,
        [self = engine::Ref<QuestItemPanel>(this), claimedStatus, panel = mobilePanel, key = tabKey] {
            if (self) {
                self->FinishClaim(claimedStatus);
                return;
            }
            // The tile went while the overlay showed; the claim still belongs to the player.
            QuestItemPanel::GrantClaim(claimedStatus, panel, key);
        },
        0, true);
}

void QuestItemPanel::FinishClaim(const Quest::QuestStatusInfo& claimedStatus) {
    // Cleared before anything is redrawn; otherwise ShowButtons, reached through UpdateProgress,
    // would keep both buttons hidden. After a paid claim the claimed mark is left in place.
    claiming = false;
    if (!GrantClaim(claimedStatus, mobilePanel, tabKey)) {
        // Nothing was paid: the tile shows the quest as it now stands.
        SetActive(claimed, false);
        if (progress) {
            progress->GetObject().SetActive(true);
        }
        if (Quest* quests = Quest::Instance()) {
            if (const auto current = quests->GetCurrentStatus(status.group, status.category)) {
                UpdateProgress(*current);
            }
        }
    }
}

// Static, so that it can run after the tile is gone; what it needs comes in as arguments.
bool QuestItemPanel::GrantClaim(const Quest::QuestStatusInfo& claimedStatus, const engine::Ref<MobilePanel>& panel,
                                const std::string& key) {
    Quest* quests = Quest::Instance();
    Game* game = Game::Instance();
    if (quests == nullptr || game == nullptr) {
        return false;
    }
    // Pay only the tier the tile showed, and only while it can still be claimed: a claim made meanwhile (another
    // tile, another device's profile) must not pay twice.
    const auto current = quests->GetCurrentStatus(claimedStatus.group, claimedStatus.category);
    if (!current || current->tier != claimedStatus.tier || !current->IsClaimable()) {
        base::Log::Warning("Quest claim refused, the tier is no longer claimable: " + claimedStatus.ToString());
        return false;
    }
    // The status is held by value, so it still describes the paid tier after DoClaim has moved the
    // quest on.
    const std::string tag = RewardTag(*current);
    for (const GameItem& reward : current->rewards) {
        game->ItemAdd(reward, tag);
    }
    quests->DoClaim(claimedStatus.group, claimedStatus.category);
    SendEvent(CoreEvent{std::string(CLAIMED_EVENT), claimedStatus.strCategory, {}});
    // Saving comes after both the rewards and the claim record, so the two go into the same save.
    game->Save(false, true);
    // Asked after DoClaim, so that the tier just claimed is counted. A group with an empty list
    // also passes, since 0 collected equals 0 entries.
    if (panel && quests->GetGroupStatusList(claimedStatus.group).IsAllClaimed()) {
        panel->CleanTab(key);
    }
    return true;
}

void QuestItemPanel::ShowInfo() {
    PopupQuestInfo::Show(status, nullptr);
}

void QuestItemPanel::ShowClaimedMark(bool /*animated*/) {
    SetActive(bttCollect, false);
    SetActive(bttInProgress, false);
    if (progress) {
        progress->GetObject().SetActive(false);
    }
    if (claimed) {
        claimed->SetActive(true);
        engine::motion::Tween::PunchScale(*claimed, {1.5f, 1.5f}, 0.25f, 10, 1)
            .SetEase(engine::motion::Ease::InQuad)
            .BindTo(*this);
    }
}

void QuestItemPanel::Bind(engine::Fields& fields) {
    fields.Add("icon", icon)
        .Add("infoTx", infoTx)
        .Add("hiddenTx", hiddenTx)
        .Add("rewardTemplate", rewardTemplate)
        .Add("progress", progress)
        .Add("progressTx", progressTx)
        .Add("bttCollect", bttCollect)
        .Add("bttInProgress", bttInProgress)
        .Add("claimed", claimed)
        .Add("showPanel", showPanel)
        .Add("hiddenPanel", hiddenPanel)
        .Add("mobilePanel", mobilePanel)
        .Method("OnClickClaim", [this] { OnClickClaim(); })
        .Method("ShowInfo", [this] { ShowInfo(); });
}

// ---- The information popup

void PopupQuestInfo::Show(const Quest::QuestStatusInfo& status, std::function<void()> onClose) {
    // The popup is filled before it is shown. A missing template or one of another type gives null
    // here.
    auto* popup = dynamic_cast<PopupQuestInfo*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // Nothing may wait for a popup that cannot show.
        if (onClose) {
            onClose();
        }
        return;
    }
    SetText(popup->title, status.GetTitle());
    SetText(popup->body, status.GetBody());
    if (popup->icon) {
        if (engine::ui::SpritePtr sprite = QuestItemPanel::LoadIcon(status)) {
            popup->icon->SetSprite(std::move(sprite));
        }
    }
    popup->onClose = std::move(onClose);
    PopupManager::Show(popup);
}

void PopupQuestInfo::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "ok" || tag == "close") {
        PopupManager::Done(this, std::move(onClose));
        // A moved-from std::function has an unspecified value, so it is emptied explicitly to keep
        // a second click from running the callback again.
        onClose = nullptr;
    }
}

void PopupQuestInfo::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("title", title).Add("body", body).Add("icon", icon);
}

}  // namespace core
