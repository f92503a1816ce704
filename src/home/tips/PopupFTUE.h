// A first-time tip: a short text on a panel placed where that step's tip belongs. Any of its buttons closes it;
// once it has gone the step counts as seen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Text;
}

namespace core {

class PopupFTUE : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupFTUE";

    // Step 0 only forgets the count in memory and shows nothing (null); otherwise the tip of the step opens.
    static PopupFTUE* Show(int step, std::function<void()> onClose = nullptr);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::Object> panel;
    // One placement per step, the first step's first.
    std::vector<engine::Ref<engine::Object>> positions;

protected:
    void OnDestroy() override;

private:
    void Place(int step);

    std::function<void()> onClose;
    bool closing = false;
};

}  // namespace core
