#include "economy/quests/Quest.h"

#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<Quest>("Quest");
}

Quest* Quest::Instance() {
    return engine::SoleInstance<Quest>::Get();
}

void Quest::Wake() {
    engine::SoleInstance<Quest>::Claim(*this);
}

Quest::DailyGroup Quest::DailyGroup::FromText(std::string_view) {
    return {};
}
std::string Quest::DailyGroup::ToText() const {
    return {};
}
bool Quest::DailyGroup::needRefresh() const {
    return !key.has_value();
}
std::string Quest::QuestStatusInfo::GetTitle() const {
    return {};
}
std::string Quest::QuestStatusInfo::GetBody() const {
    return {};
}
base::Json Quest::QuestStatusInfo::ToJson() const {
    return base::Json::Object();
}
std::string Quest::QuestStatusInfo::ToString() const {
    return {};
}
bool Quest::LoadDefinition() {
    return false;
}
bool Quest::HasDefinition() const {
    return definition.has_value();
}
Quest::Category Quest::GetCategoryFromString(std::string_view) {
    return Category::none;
}
std::string Quest::CategoryName(Category) {
    return "none";
}
std::string Quest::GroupName(Group group) {
    return group == Group::daily ? "daily" : "global";
}
bool Quest::OnEventAdd(Category, std::int32_t) {
    return true;
}
bool Quest::OnEventAdd(std::string_view, std::int32_t) {
    return false;
}
void Quest::CheckEpisodesQuest() {}
const Quest::QuestItem* Quest::GetQuestItem(Group, Category) {
    return nullptr;
}
std::optional<Quest::QuestStatusInfo> Quest::GetStatusWithValue(Group, Category, std::int32_t) {
    return std::nullopt;
}
std::optional<Quest::QuestStatusInfo> Quest::GetCurrentStatus(Group, Category) {
    return std::nullopt;
}
Quest::GroupStatus Quest::GetGroupStatusList(Group) {
    return {};
}
std::vector<Quest::Category> Quest::GetDailyList(DailyGroup&) {
    return {};
}
std::optional<Quest::QuestStatusInfo> Quest::DoClaim(Group, Category) {
    return std::nullopt;
}

}  // namespace core
