// The back-key question of the scene runners: "exit" leaves the game (the profile is saved first), "resume" or
// "close" closes the question.
#pragma once

#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupExitGame : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupExitGame";

    // The tag names who asked; the question is the same for all.
    static PopupExitGame* Show(std::string_view analyticsTag = {});

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
};

// A quit question whose caller decides what quitting means: "quit" runs its callback and the question stays;
// anything else closes it.
class PopupQuitGame : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupQuitGame";

    static PopupQuitGame* Show(std::function<void()> onQuit);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    std::function<void()> onQuit;
};

}  // namespace core
