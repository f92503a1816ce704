/*
 * Two components open the same panel: DebugNavigation subscribes to its button in debug mode and
 * otherwise hides its object, while DebugLibrary deactivates its object on start and opens the
 * panel from its bound OnClick.
 */
#include "story/qa/DebugNavigation.h"

#include "core/app/App.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "story/qa/PopupDebugNavigation.h"

namespace core {

namespace {

const bool registeredNavigation = engine::RegisterComponent<DebugNavigation>("DebugNavigation");
const bool registeredLibrary = engine::RegisterComponent<DebugLibrary>("DebugLibrary");

}  // namespace

void DebugNavigation::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("m_myButton", m_myButton);
}

void DebugNavigation::Start() {
    if (!App::IsDebugMode()) {
        GetObject().SetActive(false);
        return;
    }
    // The subscription is kept in a member, so a repeated Start finds it set and does not
    // subscribe the button twice.
    if (m_myButton && !click) {
        click = m_myButton->onClick.Subscribe(*this, [] { PopupDebugNavigation::Show(); });
    }
}

void DebugLibrary::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Method("OnClick", [this] { OnClick(); });
}

void DebugLibrary::Start() {
    GetObject().SetActive(false);
}

void DebugLibrary::OnClick() {
    PopupDebugNavigation::Show();
}

}  // namespace core
