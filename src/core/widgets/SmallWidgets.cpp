/*
 * Independent components that share little more than their registration here. A tap turns a key
 * code into an address and opens it through the host, a label takes the player id at Start, a
 * scroller finds a child by name and slides the container to it, and a timer destroys its own
 * object. A free function logs with a fixed prefix.
 */
#include "core/widgets/SmallWidgets.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/util/ComponentExtensions.h"
#include "engine/host/Host.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

const bool hyperlinkRegistered = engine::RegisterComponent<Hyperlink>("Hyperlink");
const bool idLabelRegistered = engine::RegisterComponent<IdLabel>("IdLabel");
const bool focusRegistered = engine::RegisterComponent<AutofocusScroll>("AutofocusScroll");
const bool autodestroyRegistered = engine::RegisterComponent<Autodestroy>("Autodestroy");

}  // namespace

void Hyperlink::OnPointerClick(engine::ui::PointerData& /*data*/) {
    // Blanks around the code and its letter case do not matter: " ReadTS " still matches "readts".
    const std::string code = base::ToLower(base::Trim(keyCode));
    const std::string address = code == "readts"        ? Constants::URL_TC()
                                : code == "readprivacy" ? Constants::URL_PRIVACY()
                                                        : "";
    if (!address.empty()) {
        Device::Host().OpenAddress(address);
    }
}

void Hyperlink::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("keyCode", keyCode);
}

void IdLabel::Start() {
    if (auto* label = GetComponent<engine::ui::Text>()) {
        // Read once at Start, so an id that changes later does not reach the text.
        label->SetText(FirebaseManager::PlayerId());
    }
}

void AutofocusScroll::Focus(std::string_view itemName) {
    if (!_container || !_scrollRectComponent) {
        return;
    }
    const std::string wanted = base::ToLower(itemName);
    for (const auto& child : _container->Children()) {
        if (child && base::ToLower(child->Name()) == wanted) {
            // The search ends at the first match even when that item is hidden; a visible item of
            // the same name further on is not tried.
            if (child->ActiveInHierarchy()) {
                StartRoutine(CR_Focus(child));
            }
            return;
        }
    }
}

engine::Routine AutofocusScroll::CR_Focus(engine::Ref<engine::Object> item) {
    // The layout settles first, so that the item's place is where it will be drawn.
    co_await engine::EndOfFrame();
    // Checked again because the item, the container or the scroll view may have been destroyed
    // during the wait.
    if (!item || !_container || !_scrollRectComponent) {
        co_return;
    }
    // Both positions are taken into the scroll view's space, so their difference is in its units.
    // With offsetX 20, the container at x 100 and the item at 340, the target is 20 + (100 - 340)
    // = -220. The current scroll does not alter the result, since container and item move
    // together.
    const engine::Affine toView = _scrollRectComponent->GetTransform().WorldToLocal();
    const engine::Vec2 container = toView.Apply(_container->GetTransform().WorldPosition());
    const engine::Vec2 child = toView.Apply(item->GetTransform().WorldPosition());
    engine::motion::Tween::AnchoredX(*_container, offsetX + (container.x - child.x), SCROLL_SECONDS);
}

void AutofocusScroll::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_scrollRectComponent", _scrollRectComponent).Add("_container", _container).Add("offsetX", offsetX);
}

void Autodestroy::OnEnable() {
    // The time counts from enabling, not from creation.
    ComponentExtensions::DoAfterSeconds(*this, lifeTime, [this] { engine::Destroy(GetObject()); });
}

void Autodestroy::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("lifeTime", lifeTime);
}

void SearchableLog::Log(std::string_view message) {
    base::Log::Info(std::string(PREFIX) + std::string(message));
}

}  // namespace core
