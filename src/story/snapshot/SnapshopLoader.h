// Shows one contestant's picture of the current book in an image when it starts: the picture the character pages
// show, shipped with the book or made on the device.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
}

namespace core {

class SnapshopLoader : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> _image;
    // The contestant's key.
    std::string _avatarName;
    engine::Vec2 _imageSize;

protected:
    void Start() override;
};

}  // namespace core
