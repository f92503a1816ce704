// The settings of a running episode, from the story's home button, its back key and the villa map: the effects
// and music switches, back to the story, or out of the episode to the home scene on the current book's preview.
// Both ways out save the profile.
#pragma once

#include <functional>
#include <string_view>

#include "home/settings/SettingsPopup.h"

namespace core {

class PopupSettings : public SettingsPopup {
public:
    static constexpr std::string_view TEMPLATE = "PopupSettings";

    // Opens the popup; onClose runs once it has closed. Null when the template is missing.
    static PopupSettings* Show(std::function<void()> onClose = nullptr);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    std::function<void()> onClose;

private:
    void ExitEpisode();
};

}  // namespace core
