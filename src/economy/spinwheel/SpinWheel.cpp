#include "economy/spinwheel/SpinWheel.h"

#include "core/popups/PopupManager.h"
#include "economy/spinwheel/PopupSpinWheel.h"
#include "economy/spinwheel/SpinWheelButton.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupSpinWheel>("PopupSpinWheel") &&
                        engine::RegisterComponent<SpinWheelButton>("SpinWheelButton");

struct SpinWheelState {
    engine::Event<bool> onClose;
};
}  // namespace

bool SpinWheel::IsAvailable(bool& autoPopup) {
    autoPopup = false;
    return false;
}
bool SpinWheel::IsThereFreeSpin() {
    return false;
}
bool SpinWheel::IsThereAdSpin() {
    return false;
}
std::optional<std::vector<int>> SpinWheel::GetProbabilities() {
    return std::nullopt;
}
int SpinWheel::GetSpinsWithAds() {
    return 0;
}
void SpinWheel::SetNextSpin(bool) {}
void SpinWheel::SetNextAutoPopup() {}
std::vector<GameItem> SpinWheel::GetGameItems(std::string_view) {
    return {};
}
void SpinWheel::CleanInstance() {}

void PopupSpinWheel::Show() {}
engine::Event<bool>& PopupSpinWheel::OnClose() {
    return engine::World::Current().State<SpinWheelState>().onClose;
}
void PopupSpinWheel::ShowPopup() {
    Popup::ShowPopup();
}
void PopupSpinWheel::OnPopupPanelButtonClick(const std::string&, PopupButton*) {
    Close(true);
}
void PopupSpinWheel::Close(bool canBeUsed) {
    OnClose().Raise(canBeUsed);
    PopupManager::Done(this);
}
void PopupSpinWheel::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

void SpinWheelButton::Init() {
    PopupButton::Init();
}
void SpinWheelButton::OnPointerUp(engine::ui::PointerData& data) {
    PopupButton::OnPointerUp(data);
}
void SpinWheelButton::OnSpinWheelClose(bool) {}
void SpinWheelButton::Bind(engine::Fields& fields) {
    PopupButton::Bind(fields);
}

}  // namespace core
