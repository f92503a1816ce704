// Thanks the player for updating the game with a gift of gems, once per process and only when the stored game
// version is older than the running one. Claiming grants the gems and records the running version.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core {

struct GameItem;

class PopupGameUpdate : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupGameUpdate";

    // Whether the running version is newer than the profile's; a profile without one records the running version.
    static bool IsAvailable();
    // Opens the popup; onClose runs once it has gone, before the reward is granted.
    static PopupGameUpdate* Show(std::function<void()> onClose);
    // Grants the reward and records the running version in the profile.
    static void Claim(const std::vector<GameItem>& rewards);
    static void CleanStatics();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onClose;
    engine::Ref<engine::ui::Text> gemsTxt;

protected:
    void OnDestroy() override;

private:
    static bool alreadyShown;
    bool closing = false;
};

}  // namespace core
