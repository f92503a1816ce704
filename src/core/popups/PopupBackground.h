// The dimmed background of the popup layer: it fades in with the first popup, out after the last, and a tap on
// it closes the front popup where that popup allows it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace core {

class PopupBackground : public engine::Component, public engine::ui::ClickHandler {
public:
    void OnPointerClick(engine::ui::PointerData& data) override;
};

}  // namespace core
