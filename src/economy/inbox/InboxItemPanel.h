// One inbox message in the phone panel: its text, its rewards, and a collect button that opens the reward overlay
// and claims the message once it has closed.
#pragma once

#include <string>
#include <vector>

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
    static constexpr std::string_view NAME_PREFIX = "inbox_";
    // The text of a message without an English one.
    static constexpr std::string_view DEFAULT_TEXT_KEY = "inboxItem";
    static constexpr std::string_view TEXT_LANGUAGE = "en";
    // The claimed mark's punch as it appears.
    static constexpr float CLAIMED_PUNCH = 1.5f;
    static constexpr float CLAIMED_PUNCH_SECONDS = 0.25f;

    void Setup(const Inbox::InboxItem& item, float spawnDelay, float spawnTime, const std::string& tabKey);
    // The collect button: shows the overlay with the rewards, and claims the message when it closes.
    void OnClickClaim();
    // Both values behave alike.
    void ShowClaimedMark(bool animated);

    const Inbox::InboxItem& Item() const { return item; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> infoTx;
    engine::Ref<QuestRewardItem> rewardTemplate;
    engine::Ref<engine::Object> bttCollect;
    engine::Ref<engine::Object> claimed;

private:
    void ClearRewards();

    Inbox::InboxItem item;
    std::string tabKey;
    std::vector<engine::Ref<engine::Object>> rewards;
    bool claiming = false;
};

}  // namespace core
