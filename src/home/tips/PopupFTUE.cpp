/*
 * Opens the tip for a numbered step, moves its panel onto that step's placement and, once a button
 * has closed it, advances the step count as the popup is destroyed. The closing flag joins the two
 * halves: a click sets it, and OnDestroy does its work only when it is set.
 */
#include "home/tips/PopupFTUE.h"

#include "base/Format.h"
#include "core/app/App.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "home/tips/FTUE.h"
#include "story/stage/StageCallbacks.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupFTUE>("PopupFTUE");
}  // namespace

PopupFTUE* PopupFTUE::Show(int step, std::function<void()> onCloseCall) {
    if (step == 0) {
        FTUE::ClearSteps();
        return nullptr;
    }
    auto* popup = dynamic_cast<PopupFTUE*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    DialogText::Set(popup->body, App::T(base::Format("FTUE_Step_{0:00}", step)));
    popup->Place(step);
    popup->onClose = std::move(onCloseCall);
    PopupManager::Show(popup);
    return popup;
}

void PopupFTUE::Place(int step) {
    // Steps count from 1, so step 3 reads positions[2]. A negative step becomes a huge unsigned
    // index, fails the size test and leaves the panel where the template has it.
    const auto index = static_cast<std::size_t>(step - 1);
    if (!panel || index >= positions.size() || !positions[index]) {
        return;
    }
    const engine::Transform& from = positions[index]->GetTransform();
    engine::Transform& to = panel->GetTransform();
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
}

void PopupFTUE::OnPopupPanelButtonClick(const std::string& /*buttonTag*/, PopupButton* /*button*/) {
    // A second click during the hiding must not call Done again.
    if (closing) {
        return;
    }
    closing = true;
    PopupManager::Done(this);
}

void PopupFTUE::OnDestroy() {
    // Destroyed without a click, the tip runs no callback and does not count as seen.
    if (!closing) {
        return;
    }
    // The player closed the tip, so it counts even when a scene change cut its hiding short; the caller's
    // callback only runs while its scene still stands.
    if (onClose && !StageCallbacks::EndedByUnload(*this)) {
        onClose();
    }
    FTUE::AddStep();
}

void PopupFTUE::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("body", body).Add("panel", panel).Add("positions", positions);
}

}  // namespace core
