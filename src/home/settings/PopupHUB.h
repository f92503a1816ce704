// The settings hub of the home scene: the player's id and the game's version, the effects, music and
// notification switches, and the ways to sign in, read the legal terms, delete the account, reach support and
// share the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"

namespace core {

class PopupHUB : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupHUB";

    // Opens the hub; onClose runs once it has closed.
    static PopupHUB* Show(std::function<void()> onClose = nullptr);
};

}  // namespace core
