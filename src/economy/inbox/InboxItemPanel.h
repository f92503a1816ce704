// One inbox message in the phone panel: its text, its rewards, and a collect button that opens the reward overlay
// and claims the message once it has closed.
#pragma once

#include <string>

#include "economy/inbox/Inbox.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class QuestRewardItem;

class InboxItemPanel : public engine::Component {
public:
    void Setup(const Inbox::InboxItem& item, float spawnDelay, float spawnTime, const std::string& tabKey);
    void OnClickClaim();
    void ShowClaimedMark(bool animated);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> infoTx;
    engine::Ref<QuestRewardItem> rewardTemplate;
    engine::Ref<engine::Object> bttCollect;
    engine::Ref<engine::Object> claimed;

private:
    Inbox::InboxItem item;
    std::string tabKey;
};

}  // namespace core
