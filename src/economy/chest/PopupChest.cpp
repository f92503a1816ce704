#include "economy/chest/PopupChest.h"

#include "core/popups/PopupManager.h"
#include "economy/chest/EndOfDayChestBanner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupChest>("PopupChest") &&
                        engine::RegisterComponent<PopupChestInfo>("PopupChestInfo") &&
                        engine::RegisterComponent<EndOfDayChestBanner>("EndOfDayChestBanner");
}

int PopupChest::GetNextGoal(std::string_view) {
    return 9999;
}
bool PopupChest::HasPendingToClaim(std::string_view) {
    return false;
}
int PopupChest::GetBookLastPlayedLevel(std::string_view) {
    return 0;
}
bool PopupChest::HasBookPlayerConfig(std::string_view) {
    return false;
}
int PopupChest::GetBookPlayedChapters(std::string_view) {
    return 0;
}
void PopupChest::Show(std::string_view, std::function<void()>) {}
void PopupChest::OnPopupPanelButtonClick(const std::string&, PopupButton*) {}
void PopupChest::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

void PopupChestInfo::Show(std::string_view, std::function<void()>) {}
void PopupChestInfo::OnPopupPanelButtonClick(const std::string&, PopupButton*) {
    PopupManager::Done(this, onClose);
}
void PopupChestInfo::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

void EndOfDayChestBanner::SetBook(std::string_view key) {
    bookKey = key;
}
void EndOfDayChestBanner::Refresh() {}
void EndOfDayChestBanner::OnClick() {}
void EndOfDayChestBanner::Bind(engine::Fields& fields) {
    fields.Add("bookKey", bookKey).Add("goal", goal).Add("open", open).Add("goalTX", goalTX).Add("headerTX", headerTX);
}

}  // namespace core
