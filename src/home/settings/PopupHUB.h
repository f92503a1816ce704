// The settings hub of the home scene: the player's id and the game's version, the effects, music and
// notification switches, and the ways to sign in, read the legal terms, delete the account, reach support and
// share the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "home/settings/SettingsPopup.h"

namespace engine::ui {
class Text;
}

namespace core {

class PopupHUB : public SettingsPopup {
public:
    static constexpr std::string_view TEMPLATE = "PopupHUB";
    // What the tips hear of the hub: this key, with "open" and "close".
    static constexpr std::string_view TIPS_KEY = "HUB";
    // The share-id taps of one cycle: the first copies the id, the last mails it.
    static constexpr std::int32_t ID_TAPS_TO_MAIL = 3;

    // Opens the hub; onClose runs once it has closed.
    static PopupHUB* Show(std::function<void()> onClose = nullptr);

    void Initialize();
    // The player's id line, from the backend's user id.
    void UpdateSocialTexts();
    void UpdateIcons() override;
    // A sign-in outcome: the hub closes and the home scene reloads for the account now signed in.
    void OnSocialConnect();

    // The close, help, terms and support buttons, for templates that bind them directly.
    void CloseNow();
    void Help();
    void TandC();
    void Feedback();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    std::function<void()> onClose;
    bool notifications = true;
    std::int32_t emailIdTrigger = 0;
    engine::Ref<engine::ui::Text> m_playerId;
    engine::Ref<engine::ui::Text> m_version;
    engine::Ref<engine::Object> m_crossNotifications;
    engine::Ref<engine::Object> deleteAccount;

protected:
    void Start() override;
    void OnDestroy() override;
    void ReadSettings() override;

private:
    void ToggleNotifications();
    void SignIn();
    void DeleteAccount();
    void ShareApp();
    void ShareId();
    void ShareVersion();
    void Unsubscribe();

    engine::Subscription socialConnect;
};

}  // namespace core
