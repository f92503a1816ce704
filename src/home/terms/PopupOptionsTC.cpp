/*
 * Loads the stored choices into the switches, lets the player change them and writes them back on
 * Continue. Show fills the popup before handing it to PopupManager. Flipping a switch saves
 * nothing: OnContinue stores the options, asks the manager to close and saves the acceptance. The
 * rest waits for OnDestroy, which runs the callback and then calls UserConsent. The closing flag
 * links the two, so a popup destroyed without Continue does neither.
 */
#include "home/terms/PopupOptionsTC.h"

#include <utility>

#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Toggle.h"
#include "home/terms/PopupTC.h"
#include "services/consent/UserConsent.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupOptionsTC>("PopupOptionsTC");

bool IsOn(const engine::Ref<engine::ui::Toggle>& toggle) {
    return toggle && toggle->IsOn();
}

void SetQuietly(const engine::Ref<engine::ui::Toggle>& toggle, bool on) {
    if (toggle) {
        toggle->SetOnQuietly(on);
    }
}

bool StoredOption(std::string_view key) {
    const engine::Preferences* preferences = Device::Preferences();
    // An option that was never stored reads as 0, so its switch starts off.
    return preferences != nullptr && preferences->GetInt(key, 0) > 0;
}

}  // namespace

PopupOptionsTC* PopupOptionsTC::Show(std::function<void()> onCloseCall, engine::Ref<PopupTC> terms) {
    auto* popup = dynamic_cast<PopupOptionsTC*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    popup->Fill();
    popup->popupTC = std::move(terms);
    PopupManager::Show(popup);
    return popup;
}

void PopupOptionsTC::Fill() {
    const bool accepted = UserConsent::cachedTermsAccepted();
    SetQuietly(toggleTS, accepted);
    SetQuietly(togglePRIVACY, accepted);
    SetQuietly(toggleEMAIL, StoredOption(Constants::PREFS_TC_OPT_OUT_EMAIL));
    SetQuietly(toggleADS, StoredOption(Constants::PREFS_TC_OPT_OUT_ADS));
    SetQuietly(toggleDATA, StoredOption(Constants::PREFS_TC_OPT_OUT_DATA));
    SetQuietly(toggleSELLINFO, StoredOption(Constants::PREFS_TC_OPT_OUT_SELLINFO));
    // The switches were set quietly, so the blocker is brought in line with them by hand.
    OnUpdateToggles();
}

void PopupOptionsTC::OnUpdateToggles() {
    if (blockedContinue) {
        // One legal switch on and the other off keeps the blocker shown. A switch missing from the
        // template counts as off, so it blocks too.
        blockedContinue->SetActive(!(IsOn(toggleTS) && IsOn(togglePRIVACY)));
    }
}

void PopupOptionsTC::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "continue") {
        OnContinue();
    } else if (tag == "quitapp") {
        // Quitting stores no option and leaves closing false, so OnDestroy returns early.
        GetWorld().Quit();
    }
}

void PopupOptionsTC::OnContinue() {
    // The blocker is checked first, so a blocked tap leaves closing false and a later one can
    // still go through. The exchange returns the old value: false on the first tap that gets this
    // far, true on the next, which stops here.
    if ((blockedContinue && blockedContinue->ActiveSelf()) || std::exchange(closing, true)) {
        return;
    }
    StoreOptions();
    PopupManager::Done(this);
    // Written at once, so that the acceptance holds even if the game ends while the popup goes out.
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(Constants::PREFS_TC_ACCEPTED, 1);
        preferences->Save();
    }
}

void PopupOptionsTC::StoreOptions() const {
    StoredPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_EMAIL, IsOn(toggleEMAIL));
    StoredPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_ADS, IsOn(toggleADS));
    StoredPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_DATA, IsOn(toggleDATA));
    // The data switch is written under a second key as well, so the two agree after Continue; Fill
    // reads back only the first.
    StoredPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_DATA_POPUP, IsOn(toggleDATA));
    StoredPrefsEx::Set(Constants::PREFS_TC_OPT_OUT_SELLINFO, IsOn(toggleSELLINFO));
}

void PopupOptionsTC::OnDestroy() {
    if (!closing || StageCallbacks::EndedByUnload(*this)) {
        return;
    }
    if (onClose) {
        onClose();
    }
    UserConsent::TryAcceptLegalTerms();
}

void PopupOptionsTC::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("toggleTS", toggleTS)
        .Add("togglePRIVACY", togglePRIVACY)
        .Add("toggleEMAIL", toggleEMAIL)
        .Add("toggleADS", toggleADS)
        .Add("toggleDATA", toggleDATA)
        .Add("toggleSELLINFO", toggleSELLINFO)
        .Add("blockedContinue", blockedContinue)
        .Method("OnUpdateToggles", [this] { OnUpdateToggles(); });
}

}  // namespace core
