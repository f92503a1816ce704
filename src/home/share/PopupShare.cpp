#include "home/share/PopupShare.h"

#include "core/popups/PopupManager.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupShare>("PopupShare");
}  // namespace

PopupShare* PopupShare::Show(std::function<void()>) {
    return nullptr;
}
void PopupShare::OnPopupPanelButtonClick(const std::string&, PopupButton*) {}

}  // namespace core
