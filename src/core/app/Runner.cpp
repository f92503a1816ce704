/*
 * Routes clicks and events to the active runner. Wake hands the runner to App, and SendClick and
 * SendEvent ask App for it at each call and pass the event to its virtual handlers. The bool they
 * return says whether the event was handled.
 */
#include "core/app/Runner.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/widgets/IconsResources.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<Runner>("Runner");
}  // namespace

void Runner::Wake() {
    App::SetRunner(*this);
}

void Runner::Start() {
    // A popup layer that already exists is kept, so a second runner does not make another.
    if (PopupManager::Instance() == nullptr) {
        PopupManager::Initialize();
    }
}

bool Runner::OnClick(const CoreEvent& event) {
    base::Log::Info("CLICK:\n" + event.ToJson());
    return false;
}

bool Runner::OnEvent(const CoreEvent& event) {
    // The store opens through the hook it registers with the profile when it comes up.
    const auto& showStore = Game::GetOutlets().showStore;
    // The hook is empty until the store has registered it; up to then the event counts as not
    // handled.
    if (event.eventName == "showStore" && showStore) {
        showStore(nullptr);
        return true;
    }
    return false;
}

void Runner::OnNetworkResponse(const NetworkResponse& response) {
    base::Log::Info("RUNNER {0} RECEIVED RESPONSE FROM {1}:\nJSON: {2}", GetObject().Name(), response.query,
                    response.JSON);
}

void Runner::FTUE_SendEvent(std::string_view /*key*/, std::string_view /*value*/) {}

const engine::ui::Sprite* Runner::getSprite(int itemType) const {
    return iconResources ? iconResources->getSprite(itemType) : nullptr;
}

void Runner::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("id", id).Add("iconResources", iconResources);
}

bool SendClick(const CoreEvent& event) {
    Runner* runner = App::GetRunner();
    // With no active runner the click counts as not handled, and && keeps the null from being
    // called.
    return runner != nullptr && runner->OnClick(event);
}

bool SendEvent(const CoreEvent& event) {
    Runner* runner = App::GetRunner();
    return runner != nullptr && runner->OnEvent(event);
}

}  // namespace core
