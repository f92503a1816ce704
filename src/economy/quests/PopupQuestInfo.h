// The popup that explains a quest: its title and body, closed by "ok" or "close".
#pragma once

#include <functional>
#include <string_view>

#include "core/popups/Popup.h"
#include "economy/quests/Quest.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class PopupQuestInfo : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupQuestInfo";

    static void Show(const Quest::QuestStatusInfo& status, std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> body;
    // The quest's picture; none in a template without it.
    engine::Ref<engine::ui::Image> icon;

private:
    std::function<void()> onClose;
};

}  // namespace core
