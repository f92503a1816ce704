#include "core/popups/PopupManager.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/PopUpQuest.h"
#include "economy/quests/PopupQuestInfo.h"
#include "economy/quests/QuestItemPanel.h"
#include "economy/quests/QuestRewardItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<QuestRewardItem>("QuestRewardItem") &&
                        engine::RegisterComponent<QuestItemPanel>("QuestItemPanel") &&
                        engine::RegisterComponent<PopUpQuest>("PopUpQuest") &&
                        engine::RegisterComponent<PopupQuestInfo>("PopupQuestInfo");
}

void QuestRewardItem::Setup(const GameItem&) {}
void QuestRewardItem::Bind(engine::Fields& fields) {
    fields.Add("icon", icon).Add("closetIcon", closetIcon).Add("quantityTx", quantityTx);
}

void QuestItemPanel::Setup(const Quest::QuestStatusInfo& value, float, float, const std::string& key) {
    status = value;
    tabKey = key;
}
void QuestItemPanel::UpdateProgress(const Quest::QuestStatusInfo& value) {
    status = value;
}
void QuestItemPanel::OnClickClaim() {}
void QuestItemPanel::ShowInfo() {}
void QuestItemPanel::ShowClaimedMark(bool) {}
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

void PopUpQuest::Show(std::int32_t, std::int32_t, const Quest::QuestStatusInfo&) {}
void PopUpQuest::AnimateProgressBar() {}
void PopUpQuest::QuestEnd() {}
void PopUpQuest::Bind(engine::Fields&) {}

void PopupQuestInfo::Show(const Quest::QuestStatusInfo&, std::function<void()> onClose) {
    if (onClose) {
        onClose();
    }
}
void PopupQuestInfo::OnPopupPanelButtonClick(const std::string&, PopupButton*) {
    PopupManager::Done(this, onClose);
}
void PopupQuestInfo::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
