// One banner tile of the home page: its picture, and a tap that opens a book, the store page or an address.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "home/banners/Banners.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace core {

class BannersUI : public engine::Component {
public:
    // Shows the banner; false when its picture cannot be had, and the tile stays hidden.
    bool Init(const Banners::Banner& banner);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> banner;
    engine::Ref<engine::ui::Button> button;
};

}  // namespace core
