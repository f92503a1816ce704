#include "economy/seasonal/SeasonalGift.h"

#include "core/popups/PopupManager.h"
#include "economy/seasonal/PopupSeasonalGift.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupSeasonalGift>("PopupSeasonalGift");
}

void SeasonalGift::LoadJson(std::string_view) {}
std::optional<std::vector<std::string>> SeasonalGift::AnyAvailable() {
    return std::nullopt;
}
std::optional<std::string> SeasonalGift::Prefab(std::string_view) {
    return std::nullopt;
}
std::optional<std::vector<GameItem>> SeasonalGift::Gifts(std::string_view) {
    return std::nullopt;
}
void SeasonalGift::Claim(std::string_view) {}
void SeasonalGift::CleanInstance() {}

bool PopupSeasonalGift::Show(std::string_view, std::function<void()>) {
    return false;
}
void PopupSeasonalGift::ShowDebug(std::string_view) {}
void PopupSeasonalGift::OnPopupPanelButtonClick(const std::string&, PopupButton*) {
    PopupManager::Done(this, onHide);
}
void PopupSeasonalGift::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
