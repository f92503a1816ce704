// The generic message: a title, a body and one button. "ok" closes it with the ok callback (the close callback
// when there is none); "close" (its close button, a background tap, the back key) with the close callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace engine::ui {
class Text;
}

namespace core {

class PopupInfo : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupInfo";

    // Title, body and button label are localisation keys; the body's "{0}" takes the parameter when one is given,
    // and the button reads "ok" without a key of its own.
    static PopupInfo* Show(std::string_view titleKey, std::string_view bodyKey, std::function<void()> onClose = nullptr,
                           std::string_view bodyParameter = {}, std::string_view okKey = {},
                           std::function<void()> onOK = nullptr);
    // The same with title and body shown as given.
    static PopupInfo* ShowLiteral(std::string_view title, std::string_view body,
                                  std::function<void()> onClose = nullptr, std::string_view bodyParameter = {},
                                  std::string_view okKey = {}, std::function<void()> onOK = nullptr);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::ui::Text> ok;
    std::function<void()> onClose;
    std::function<void()> onOK;

private:
    static PopupInfo* Open(std::string title, std::string body, std::function<void()> onClose,
                           std::string_view bodyParameter, std::string_view okKey, std::function<void()> onOK);
};

}  // namespace core
