#include "economy/ads/PopupWatchAd.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupWatchAd>("PopupWatchAd");

}  // namespace

void PopupWatchAd::Show(std::function<void()> /*callback*/) {}

engine::Event<>& PopupWatchAd::OnHide() {
    static engine::Event<> event;
    return event;
}

void PopupWatchAd::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {}

void PopupWatchAd::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
}

}  // namespace core
