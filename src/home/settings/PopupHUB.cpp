/*
 * Runs the settings popup: it shows the player's id, the version and the switches, and turns each
 * button's tag into an action. Show creates the popup, stores the close callback and fills in the
 * texts and switches before PopupManager shows it; Start then adds the version and listens for a
 * social connect. The overrides call SettingsPopup for the common settings and add the
 * notifications switch. A social connect closes the popup and reloads the home without running the
 * close callback.
 */
#include "home/settings/PopupHUB.h"

#include <exception>
#include <utility>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/app/Runner.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/Util.h"
#include "engine/host/Host.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/deletion/PopupDeleteAccount.h"
#include "home/popups/PopupSignin.h"
#include "home/terms/PopupTC.h"
#include "services/cloud/FirebaseManager.h"
#include "services/content/DownloadManager.h"
#include "services/support/HelpshiftManager.h"

namespace core {

namespace {

// Exists for its side effect: the component is registered under this name during static
// initialisation, and the value itself is not read here.
const bool registered = engine::RegisterComponent<PopupHUB>("PopupHUB");

void TellTips(std::string_view value) {
    if (Runner* runner = App::GetRunner()) {
        runner->FTUE_SendEvent(PopupHUB::TIPS_KEY, value);
    }
}

// The system mail composer with the id as its body and no recipient.
std::string IdMailLink(std::string_view playerId) {
    // Both parts are escaped separately, because a raw "&" or blank inside an id would otherwise
    // cut the body short or break the link.
    return "mailto:?subject=" + Util::MyEscapeURL("Player Id") + "&body=" + Util::MyEscapeURL(playerId);
}

}  // namespace

PopupHUB* PopupHUB::Show(std::function<void()> onCloseCall) {
    // Null when no popup could be created or when it is of another type; the close callback is
    // then dropped without being called.
    auto* popup = dynamic_cast<PopupHUB*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    // Done before the popup is shown, so that it does not appear with unfilled texts or marks.
    popup->Initialize();
    PopupManager::Show(popup);
    return popup;
}

void PopupHUB::Initialize() {
    UpdateSocialTexts();
    ReadSettings();
    UpdateIcons();
    if (deleteAccount) {
        // The delete button is hidden on every platform but iOS.
        deleteAccount->SetActive(Game::Platform() == Game::SupportedPlatforms::iOS);
    }
}

void PopupHUB::ReadSettings() {
    SettingsPopup::ReadSettings();
    notifications = Game::Notifications();
}

void PopupHUB::UpdateIcons() {
    SettingsPopup::UpdateIcons();
    ShowMark(m_crossNotifications, notifications);
}

void PopupHUB::UpdateSocialTexts() {
    try {
        if (m_playerId) {
            // With an empty id, a text such as "Id: {0}" would end in a blank, which TrimEnd
            // removes.
            m_playerId->SetText(
                std::string(base::TrimEnd(base::Format(App::T("your_id"), FirebaseManager::PlayerId()))));
        }
    } catch (const std::exception&) {
        // The id line is a courtesy; a bad text leaves it as it was.
    }
}

void PopupHUB::Start() {
    SettingsPopup::Start();
    // The returned handle is kept because Unsubscribe needs it to end this subscription.
    socialConnect = CoreNetwork::OnSocialConnect().Subscribe(*this, [this] { OnSocialConnect(); });
    TellTips("open");
    if (m_version) {
        m_version->SetText(App::getVersionFullString(false) + DownloadManager::BundlesVersion());
    }
}

void PopupHUB::OnDestroy() {
    Unsubscribe();
    SettingsPopup::OnDestroy();
}

void PopupHUB::Unsubscribe() {
    // The exchange leaves an empty handle behind, so the second call, from OnDestroy after a
    // social connect, does not pass the old one again.
    CoreNetwork::OnSocialConnect().Unsubscribe(std::exchange(socialConnect, {}));
}

void PopupHUB::OnSocialConnect() {
    // Comes first, so that a second connect cannot start another close and reload while this popup
    // is closing.
    Unsubscribe();
    UpdateSocialTexts();
    App::ShowLoading(false);
    CloseThen([] { ScreenLoader::Open(Constants::SCENE_LIBRARY, false); });
}

void PopupHUB::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // Taps that arrive during closing are dropped, so that no action starts from a popup on its
    // way out.
    if (Closing()) {
        return;
    }
    using Action = void (PopupHUB::*)();
    // A new button needs a row here; its name must equal what Tag returns, case included. ToggleFx
    // and ToggleMusic have no body here, while the others are defined in this class.
    static const std::pair<std::string_view, Action> ACTIONS[] = {
        {"close", &PopupHUB::CloseNow},
        {"fx", &PopupHUB::ToggleFx},
        {"music", &PopupHUB::ToggleMusic},
        {"notifications", &PopupHUB::ToggleNotifications},
        {"signin", &PopupHUB::SignIn},
        {"t&c", &PopupHUB::TandC},
        {"delete_account", &PopupHUB::DeleteAccount},
        {"feedback", &PopupHUB::Feedback},
        {"help", &PopupHUB::Help},
        {"share", &PopupHUB::ShareApp},
        {"shareid", &PopupHUB::ShareId},
        {"shareversion", &PopupHUB::ShareVersion},
    };
    const std::string tag = Tag(buttonTag);
    for (const auto& [name, action] : ACTIONS) {
        if (name == tag) {
            (this->*action)();
            return;
        }
    }
    LogUnhandled(tag);
}

void PopupHUB::CloseNow() {
    TellTips("close");
    CloseThen(onClose);
}

void PopupHUB::Help() {
    HelpshiftManager::ShowFAQs();
}

void PopupHUB::TandC() {
    // The terms popup gets this popup's close callback, and this popup is not closed here.
    PopupTC::Show(onClose);
}

void PopupHUB::DeleteAccount() {
    PopupDeleteAccount::Show();
}

void PopupHUB::Feedback() {
    HelpshiftManager::ShowConversation();
}

void PopupHUB::ShareApp() {
    App::ShareApp();
}

void PopupHUB::ToggleNotifications() {
    // The stored setting and the local copy are both derived from the old value, so they stay
    // equal: true saves false, then turns the copy false. UpdateIcons draws from the copy and must
    // come after the change.
    Game::SetNotifications(!notifications);
    notifications = !notifications;
    // Heard only while effects are on, like every tap.
    AudioManager::Play(SOUND_TAP);
    base::Log::Info("NOTIFICATIONS ON: {0}", notifications);
    UpdateIcons();
}

void PopupHUB::SignIn() {
    // Signing in may change the id, so the id line is written again, provided the popup still
    // exists by then.
    PopupSignin::Show([self = engine::Ref<PopupHUB>(this)] {
        if (self) {
            self->UpdateSocialTexts();
        }
    });
}

void PopupHUB::ShareId() {
    const std::string playerId = FirebaseManager::PlayerId();
    // Without an id the tap is not counted, so the first tap with one still copies it.
    if (playerId.empty()) {
        return;
    }
    base::Log::Info("<color=yellow>Copy Id</color>");
    // The first tap copies the id, further taps do nothing until the limit, and the tap that
    // reaches it opens the mail and restarts the count. If ID_TAPS_TO_MAIL were 3, tap 1 would
    // copy, tap 2 do nothing, tap 3 open the mail and tap 4 copy again.
    ++emailIdTrigger;
    if (emailIdTrigger == 1) {
        Device::Host().SetClipboard(playerId);
    } else if (emailIdTrigger >= ID_TAPS_TO_MAIL) {
        emailIdTrigger = 0;
        Device::Host().OpenAddress(IdMailLink(playerId));
    }
}

void PopupHUB::ShareVersion() {
    // Takes the text from the label, so the copy matches what the player sees; a missing or empty
    // label leaves the clipboard as it was.
    const std::string text = m_version ? m_version->GetText() : std::string();
    if (text.empty()) {
        return;
    }
    Device::Host().SetClipboard(text);
    Constants::LogVerbose("<color=yellow>--- Version copied to clipboard! Version: " + text + "</color>");
}

void PopupHUB::Bind(engine::Fields& fields) {
    // The common fields are bound first. The names below are plain strings, so renaming a member
    // does not rename its binding.
    SettingsPopup::Bind(fields);
    fields.Add("notifications", notifications)
        .Add("emailIdTrigger", emailIdTrigger)
        .Add("m_playerId", m_playerId)
        .Add("m_version", m_version)
        .Add("m_crossNotifications", m_crossNotifications)
        .Add("deleteAccount", deleteAccount)
        .Method("CloseNow", [this] { CloseNow(); })
        .Method("Help", [this] { Help(); })
        .Method("TandC", [this] { TandC(); })
        .Method("Feedback", [this] { Feedback(); });
}

}  // namespace core
