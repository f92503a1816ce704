/*
 * Routes the buttons of the terms popup. Accepting or choosing the options leaves a follow-up in
 * afterHidden and asks PopupManager to close; OnDestroy then runs it, so the callback or the
 * options popup starts only once this one is being destroyed. The reading buttons leave the popup
 * open.
 */
#include "home/terms/PopupTC.h"

#include <utility>

#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupManager.h"
#include "engine/host/Host.h"
#include "engine/scene/Registry.h"
#include "home/terms/PopupOptionsTC.h"
#include "services/analytics/Analytics.h"
#include "services/consent/UserConsent.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupTC>("PopupTC");

void OpenInBrowser(const std::string& address) {
    if (!address.empty()) {
        Device::Host().OpenAddress(address);
    }
}

}  // namespace

PopupTC* PopupTC::Show(std::function<void()> onCloseCall) {
    auto* popup = dynamic_cast<PopupTC*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    popup->onClose = std::move(onCloseCall);
    PopupManager::Show(popup);
    // Reached only when the popup was created, so a missing template reports no step.
    Analytics::Send_FTUE(FTUE_Steps::STEP_003_TERMS_SHOWN);
    return popup;
}

void PopupTC::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    if (tag == "accept") {
        UserConsent::TryAcceptLegalTerms();
        CloseThen(onClose);
    } else if (tag == "options") {
        // The callback is copied into the closure and handed on, so it runs after Continue in the
        // options instead of here.
        CloseThen([callback = onClose, self = engine::Ref<PopupTC>(this)] { PopupOptionsTC::Show(callback, self); });
    } else if (tag == "readts") {
        OpenInBrowser(Constants::URL_TC());
    } else if (tag == "readprivacy") {
        OpenInBrowser(Constants::URL_PRIVACY());
    }
}

void PopupTC::CloseThen(std::function<void()> next) {
    // A second tap while the popup goes out must not run the callback twice.
    if (std::exchange(closing, true)) {
        return;
    }
    afterHidden = std::move(next);
    PopupManager::Done(this);
}

void PopupTC::OnDestroy() {
    // When neither accept nor options was tapped, closing is false and nothing follows.
    if (closing && !StageCallbacks::EndedByUnload(*this) && afterHidden) {
        afterHidden();
    }
}

}  // namespace core
