// Asks the player to name their character. "ok" accepts; "close" (a tap on the background, the back key) only
// gives the text input the focus again. The proposed name is the one given, else the name kept for the current
// book, else the default player name; the default name and one other fixed name skip the filter.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "story/popups/NamePopup.h"

namespace core {

class PopupPlayerName : public NamePopup {
public:
    static constexpr std::string_view TEMPLATE = "PopupPlayerName";
    // The name character creation proposes, and a second fixed first name; both are handed on unvetted.
    static constexpr std::string_view DEFAULT_PLAYER_NAME = "Alex";
    static constexpr std::string_view SECOND_FIXED_NAME = "Sam";

    using AcceptCall = std::function<void(const std::string& name)>;

    static PopupPlayerName* Show(AcceptCall onAccept, std::string_view defaultName = {});

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    AcceptCall onAccept;

protected:
    void Start() override;
    std::string InitialName() override;
    bool SkipsFilter(const std::string& name) const override;
    void HandOn(const std::string& name) override;
};

}  // namespace core
