// The root of the popup layer: it switches the layer's camera on while popups show, so that the layer draws and
// takes taps only then.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace core {

class PopupsUI : public engine::Component {
public:
    void CameraOnScene(bool on);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> goPopupCamera;

protected:
    void Wake() override;
};

}  // namespace core
