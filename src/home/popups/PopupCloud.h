// The cloud-conflict question: when the cloud copy of the profile and this device's disagree, it shows both sides'
// time stamps and summaries and, after a confirmation, hands the player's choice back to the cloud front.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "core/popups/Popup.h"

namespace engine::ui {
class Text;
}

namespace core {

class PopupCloud : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupCloud";
    static constexpr std::string_view UNKNOWN_TIME = "0000/00/00 00:00:00";

    static PopupCloud* Show(std::int64_t localTimestamp, std::int64_t cloudTimestamp, std::function<void()> onGetCloud,
                            std::function<void()> onKeepLocal, const base::Json& progress);

    // "Season " + the first run of digits in the key; the key itself when it has none.
    static std::string BookFriendlyName(std::string_view bookId);
    static std::string GetPlayingString(std::string_view name, std::string_view episodes);
    static std::string GetPlayingString(std::string_view name, int episodes);

    void Initialize();
    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::int64_t localTimestamp = 0;
    std::int64_t cloudTimestamp = 0;
    std::function<void()> onGetCloud;
    std::function<void()> onKeepLocal;
    base::Json progress;

    engine::Ref<engine::ui::Text> cloudTS;
    engine::Ref<engine::ui::Text> localTS;
    engine::Ref<engine::ui::Text> cloudGems;
    engine::Ref<engine::ui::Text> cloudTickets;
    engine::Ref<engine::ui::Text> cloudGames;
    engine::Ref<engine::ui::Text> cloudProgress;
    engine::Ref<engine::ui::Text> localGems;
    engine::Ref<engine::ui::Text> localTickets;
    engine::Ref<engine::ui::Text> localGames;
    engine::Ref<engine::ui::Text> localProgress;

private:
    void FillCloud();
    void FillLocal();
    // Asks to confirm the choice; yes closes the popup behind the loading overlay and runs the choice.
    void Confirm(std::string_view warningKey, std::int64_t timestamp, std::function<void()> choice);
};

}  // namespace core
