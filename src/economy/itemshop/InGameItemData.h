// One picture cell of the item shop.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
}

namespace core {

class InGameItemData : public engine::Component {
public:
    void Initialize(engine::ui::Image* picture, int cellIndex);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> image;
    int index = 0;
};

}  // namespace core
