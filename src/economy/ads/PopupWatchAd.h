// The popup that plays a chain of rewarded ads and pays each one through the reward overlay.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"

namespace core {

class PopupWatchAd : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupWatchAd";

    static void Show(std::function<void()> callback = {});
    // Raised whenever the popup closes.
    static engine::Event<>& OnHide();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;
};

}  // namespace core
