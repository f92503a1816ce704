/*
 * Runs a typed name through local tests, then a routine that asks the backend and waits for its
 * reply. Accept starts CheckProfanity, which ends in ProcessInput on success or puts text back in
 * the input for another try. Two flags guard the way: checkingProfanity holds while the routine
 * runs, and accepted stays set for good. Subclasses supply the initial text, the names that skip
 * the filter and what is done with the result.
 */
#include "story/popups/NamePopup.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/DeploymentAccessor.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "story/popups/NameFilter.h"

namespace core {

void NamePopup::Start() {
    if (maxCharacters && inputField) {
        DialogText::Set(maxCharacters,
                        DialogText::Format(App::T("max_characters"), std::to_string(inputField->CharacterLimit())));
    }
    // The warning starts transparent; the colour's other channels are kept for NameNotValid, which
    // only raises the alpha.
    SetNameNotValidColor(nameNotValidColor.WithAlpha(0));
    if (inputField) {
        inputField->SetText(InitialName());
    }
    ForceInputFocus();
}

void NamePopup::SetNameNotValidColor(engine::Color color) {
    nameNotValidColor = color;
    if (nameNotValid) {
        nameNotValid->SetColor(color);
    }
}

void NamePopup::ForceInputFocus() {
    base::Log::Info("Force Input Focus");
    if (inputField) {
        inputField->Unfocus();
        inputField->Focus();
    }
}

void NamePopup::NameNotValid() {
    // A fade still running from an earlier refusal would keep pulling the alpha down, so it is
    // stopped before the alpha returns to 1.
    warningFade.Kill();
    if (!nameNotValid) {
        return;
    }
    SetNameNotValidColor(nameNotValidColor.WithAlpha(1));
    warningFade = engine::motion::Tween::Fade(*nameNotValid, 0, WARNING_FADE).SetEase(engine::motion::Ease::InBack);
}

void NamePopup::Accept() {
    if (checkingProfanity || accepted) {
        return;
    }
    if (!App::Internet()) {
        PopupInfo::Show("networkError", "unableToConnect");
        return;
    }
    // The typed text, not what the input displays.
    const std::string name = NameFilter::NameOf(inputField ? inputField->Text() : std::string());
    if (name.empty() || !NameFilter::IsAlphaNumeric(name)) {
        NameNotValid();
        return;
    }
    // Set before the routine starts, so a second click during the request returns at the top of
    // Accept; CheckProfanity clears it on both of its ways out.
    checkingProfanity = true;
    App::ShowLoading(true);
    StopAllRoutines();
    StartRoutine(CheckProfanity(name));
}

engine::Routine NamePopup::CheckProfanity(std::string name) {
    if (!SkipsFilter(name)) {
        const auto base = DeploymentAccessor::Current().FUNCTIONS_URL();
        engine::Http* http = Device::Http();
        // An answer left from an earlier request would satisfy the wait below at once.
        answer.reset();
        if (base && !base->empty() && http != nullptr) {
            engine::HttpRequest ask;
            ask.url = NameFilter::RequestAddress(*base, name);
            ask.timeoutSeconds = NameFilter::Timeout(timeoutFactor);
            base::Log::Info("Check Profanity:" + ask.url);
            ++timeoutFactor;
            request = http->Send(std::move(ask), [this](const engine::HttpResult& result) { answer = result; });
            co_await engine::Until([this] { return answer.has_value(); });
        } else {
            ++timeoutFactor;
            // With no address or no network object a failure is made up, so the one error branch
            // below serves both cases.
            answer = engine::HttpResult{engine::HttpOutcome::ConnectionError, 0, {}, "no address for the name filter"};
        }
        if (!answer->Succeeded()) {
            base::Log::Warning(" Network Error >> " + answer->error);
            PopupInfo::Show("networkError", "process_error");
            PutBack(name);
            checkingProfanity = false;
            App::ShowLoading(false);
            co_return;
        }
        // From here name is the filter's reply, and that is what is shown or handed on.
        name = answer->body;
    }
    base::Log::Info("Received nameFilter: <color=orange>" + name + "</color>");
    if (NameFilter::Refuses(name)) {
        // The player sees which characters were refused.
        PutBack(name);
        NameNotValid();
        App::ShowLoading(false);
    } else {
        App::ShowLoading(false);
        ProcessInput(name);
    }
    checkingProfanity = false;
}

void NamePopup::PutBack(const std::string& name) {
    if (inputField) {
        inputField->SetText(name);
    }
}

void NamePopup::ProcessInput(const std::string& name) {
    // Set before checkingProfanity is cleared, so no click can slip in between the two.
    accepted = true;
    PopupManager::Done(this, [this, name] { HandOn(name); });
}

void NamePopup::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("nameTx", nameTx)
        .Add("maxCharacters", maxCharacters)
        .Add("nameNotValid", nameNotValid)
        .Add("inputField", inputField)
        .Add("defaultName", defaultName)
        .Add("NameNotValiddColor", nameNotValidColor);
}

}  // namespace core
