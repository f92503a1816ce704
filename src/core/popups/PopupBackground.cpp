/*
 * Passes a tap on the background to the PopupManager found among its parents, and ignores the tap
 * when there is none.
 */
#include "core/popups/PopupBackground.h"

#include "core/popups/PopupManager.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupBackground>("PopupBackground");
}  // namespace

void PopupBackground::OnPointerClick(engine::ui::PointerData& /*data*/) {
    if (auto* manager = GetObject().GetComponentInParent<PopupManager>()) {
        manager->BackgroundClicked();
    }
}

}  // namespace core
