#include "economy/daily/DailyPrizes.h"

#include "core/popups/PopupManager.h"
#include "economy/daily/PopupDailyPrize.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<DailyPrizes>("DailyPrizes") &&
                        engine::RegisterComponent<PopupDailyPrize>("PopupDailyPrize");
}

DailyPrizes* DailyPrizes::Instance() {
    return engine::SoleInstance<DailyPrizes>::Get();
}
void DailyPrizes::Wake() {
    engine::SoleInstance<DailyPrizes>::Claim(*this);
}
int DailyPrizes::DaysClaimed() const {
    return data ? data->daysClaimed : 0;
}
std::vector<std::vector<GameItem>> DailyPrizes::Prizes() const {
    return data ? data->days : std::vector<std::vector<GameItem>>{};
}
void DailyPrizes::Load() {}
void DailyPrizes::LoadRemote(std::string_view) {}
bool DailyPrizes::CanBeClaimed() {
    return false;
}
void DailyPrizes::Claim(std::function<void()> onClaimed) {
    if (onClaimed) {
        onClaimed();
    }
}
void DailyPrizes::DebugReset() {}

void PopupDailyPrize::Show(std::function<void()> onHidden) {
    if (onHidden) {
        onHidden();
    }
}
void PopupDailyPrize::OnPopupPanelButtonClick(const std::string&, PopupButton*) {
    PopupManager::Done(this, onHidden);
}
void PopupDailyPrize::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
