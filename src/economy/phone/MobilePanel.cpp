#include "economy/phone/MobilePanel.h"

#include "economy/phone/BadgeManager.h"
#include "engine/motion/EaseField.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered =
    engine::RegisterComponent<MobileTab>("MobileTab") && engine::RegisterComponent<MobileTabInbox>("MobileTabInbox") &&
    engine::RegisterComponent<MobilePanel>("MobilePanel") && engine::RegisterComponent<badgeManager>("badgeManager");
}

void MobileTab::Unselect() {}
void MobileTab::Select() {}
void MobileTab::Bind(engine::Fields& fields) {
    fields.Add("key", key)
        .Add("selected", selected)
        .Add("mainPage", mainPage)
        .Add("mainPageTemplate", mainPageTemplate)
        .Add("btt", btt)
        .Add("areaTx", areaTx);
}
void MobileTabInbox::Select() {
    MobileTab::Select();
}
void MobileTabInbox::Bind(engine::Fields& fields) {
    MobileTab::Bind(fields);
    fields.Add("emptyInbox", emptyInbox);
}

MobilePanel* MobilePanel::Find() {
    return nullptr;
}
bool MobilePanel::DoSelection(std::string_view) {
    return false;
}
void MobilePanel::OnTabClick(const std::string&) {}
void MobilePanel::CleanTab(std::string_view) {}
bool MobilePanel::UpdateItem(const CoreEvent&) {
    return true;
}
void MobilePanel::UpdateTabItem(Quest::Group, Quest::Category) {}
void MobilePanel::OnEnable() {}
void MobilePanel::Bind(engine::Fields& fields) {
    fields.Add("tabs", tabs).Add("headers", headers).Add("easeMode", easeMode);
}

int badgeManager::Get(BadgeType) {
    return 0;
}
void badgeManager::Refresh(bool) {}
void badgeManager::OnEnable() {}
void badgeManager::Bind(engine::Fields& fields) {
    fields.Add("badge", badge)
        .Add("root", root)
        .Add("counterTx", counterTx)
        .Add("currentValue", currentValue)
        .Add("particleTemplate", particleTemplate);
}

}  // namespace core
