// The legal terms: the player accepts them, reads the terms of service or the privacy policy in the browser, or
// goes on to the data-sharing options. The callback runs once, after the acceptance here or after Continue in the
// options; accepting terms already accepted leaves them as they are and still runs it.
#pragma once

#include <functional>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupTC : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupTC";

    // Opens the popup and reports the first sight of the terms; null when the template is missing.
    static PopupTC* Show(std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    std::function<void()> onClose;

protected:
    void OnDestroy() override;

private:
    // Closes; next runs once the popup has gone.
    void CloseThen(std::function<void()> next);

    std::function<void()> afterHidden;
    bool closing = false;
};

}  // namespace core
