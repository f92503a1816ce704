// A body-type button of avatar creation: coloured while its body is the one chosen.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
}

namespace core {

class CreationBodyButton : public engine::Component {
public:
    void DoSelectBodyID(int bodyID);

    void Bind(engine::Fields& fields) override;

    int bodyTypeID = 0;
    engine::Color selectedColor{1, 0.92f, 0.016f, 1};
    engine::Color unselectedColor = engine::WHITE;
    engine::Ref<engine::ui::Image> image;
};

}  // namespace core
