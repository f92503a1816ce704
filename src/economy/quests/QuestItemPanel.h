// One quest tile of a phone-panel tab: picture, title, progress bar and text, rewards, and a collect button that
// opens the reward overlay and claims the tier once it has closed.
#pragma once

#include <cstdint>
#include <string>

#include "economy/quests/Quest.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace core {

class MobilePanel;
class QuestRewardItem;

class QuestItemPanel : public engine::Component {
public:
    void Setup(const Quest::QuestStatusInfo& status, float spawnDelay, float spawnTime, const std::string& tabKey);
    void UpdateProgress(const Quest::QuestStatusInfo& status);
    void OnClickClaim();
    void ShowInfo();
    void ShowClaimedMark(bool animated);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> infoTx;
    engine::Ref<engine::ui::Text> hiddenTx;
    engine::Ref<QuestRewardItem> rewardTemplate;
    engine::Ref<engine::ui::Slider> progress;
    engine::Ref<engine::ui::Text> progressTx;
    engine::Ref<engine::Object> bttCollect;
    engine::Ref<engine::Object> bttInProgress;
    engine::Ref<engine::Object> claimed;
    engine::Ref<engine::Object> showPanel;
    engine::Ref<engine::Object> hiddenPanel;
    engine::Ref<MobilePanel> mobilePanel;

    const Quest::QuestStatusInfo& Status() const { return status; }

    // The picture of a quest: "icons/quests/" + its icon (or its category) + the label for the episodes quest, else
    // the default picture; null when neither exists.
    static engine::ui::SpritePtr LoadIcon(const Quest::QuestStatusInfo& status);
    // "7 / 10", with thousands separators.
    static std::string ProgressText(std::int32_t value, std::int32_t require);

private:
    void ShowProgress();
    void ShowButtons();
    void AddRewards();
    void FinishClaim(const Quest::QuestStatusInfo& claimedStatus);
    // Grants and records the claim when the tier is still the current one and claimable; false when nothing was
    // paid.
    static bool GrantClaim(const Quest::QuestStatusInfo& claimedStatus, const engine::Ref<MobilePanel>& panel,
                           const std::string& key);

    Quest::QuestStatusInfo status;
    std::string tabKey;
    bool claiming = false;
};

}  // namespace core
