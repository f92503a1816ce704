// The generic yes/no question. "no" closes it with the no callback; "yes" closes it with the yes callback. A
// question with a gem cost shows the gem and the price on the yes button, and "yes" first pays: when gems fall
// short the store opens and the question stays open behind it. Every other tag, a
// background tap and the back key included, leaves the question open until one of the two is chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace engine::ui {
class Text;
}

namespace core {

class PopupQuestion : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupQuestion";

    // Title and body pass through the localisation when translate is set; the labels are keys ("yes" and "no"
    // when empty). A cost above 0 shows the price in place of the yes label.
    static PopupQuestion* Show(std::string_view title, std::string_view body, std::function<void()> onYes,
                               std::function<void()> onNo = nullptr, std::string_view yesKey = {},
                               std::string_view noKey = {}, int gemCost = 0, std::string_view analyticsTag = {},
                               bool translateTitleBody = true);
    // For the debug tools: everything shown as given, no cost.
    static PopupQuestion* ShowDebug(std::string_view title, std::string_view body, std::function<void()> onYes,
                                    std::function<void()> onNo = nullptr, std::string_view yesLabel = {},
                                    std::string_view noLabel = {});

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> body;
    engine::Ref<engine::ui::Text> yes;
    engine::Ref<engine::ui::Text> no;
    engine::Ref<engine::Object> bgYes;
    engine::Ref<engine::Object> gemIcon;
    std::function<void()> onYes;
    std::function<void()> onNo;
    float sizeDeltaXOrig = -1;
    int cost = 0;
    std::string analyticsTag;

private:
    static PopupQuestion* Create(const std::function<void()>& onNoCall);
    void RememberYesWidth();
    void SetCost(int gems);
    void Pay();
};

}  // namespace core
