#include "core/popups/PopupsUI.h"

#include "core/popups/PopupManager.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopupsUI>("PopupsUI");
}  // namespace

void PopupsUI::CameraOnScene(bool on) {
    if (goPopupCamera) {
        goPopupCamera->SetActive(on);
    }
}

// Listening from creation on, not from the first frame: a popup opened in the frame the layer is made must
// already turn the camera on.
void PopupsUI::Wake() {
    CameraOnScene(false);
    if (auto* manager = GetObject().GetComponentInChildren<PopupManager>(true)) {
        manager->OnShowingPopups.Subscribe(*this, [this](bool showing) { CameraOnScene(showing); });
    }
}

void PopupsUI::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("goPopupCamera", goPopupCamera);
}

}  // namespace core
