#include "economy/inbox/Inbox.h"

#include "economy/inbox/InboxItemPanel.h"
#include "economy/quests/QuestRewardItem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered =
    engine::RegisterComponent<Inbox>("Inbox") && engine::RegisterComponent<InboxItemPanel>("InboxItemPanel");
}

Inbox* Inbox::Instance() {
    return engine::SoleInstance<Inbox>::Get();
}
void Inbox::Wake() {
    engine::SoleInstance<Inbox>::Claim(*this);
}
bool Inbox::Load() {
    return false;
}
void Inbox::Reset() {
    data = {};
}
bool Inbox::Save() {
    return false;
}
bool Inbox::AddItems(const std::optional<std::string>&) {
    return false;
}
std::vector<Inbox::InboxItem> Inbox::GetData() const {
    return {};
}
bool Inbox::DoClaim(std::string_view) {
    return false;
}

void InboxItemPanel::Setup(const Inbox::InboxItem& value, float, float, const std::string& key) {
    item = value;
    tabKey = key;
}
void InboxItemPanel::OnClickClaim() {}
void InboxItemPanel::ShowClaimedMark(bool) {}
void InboxItemPanel::Bind(engine::Fields& fields) {
    fields.Add("icon", icon)
        .Add("infoTx", infoTx)
        .Add("rewardTemplate", rewardTemplate)
        .Add("bttCollect", bttCollect)
        .Add("claimed", claimed)
        .Method("OnClickClaim", [this] { OnClickClaim(); });
}

}  // namespace core
