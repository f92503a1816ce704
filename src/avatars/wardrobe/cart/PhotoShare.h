// The wardrobe's photo: the dressed avatar drawn by a camera of its own into a 1080x1920 picture, saved as a JPG
// in the cache folder (only the newest one is kept) and handed to the system's share sheet.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Camera;
}

namespace core {

class PhotoShare : public engine::Component {
public:
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;
    // The stored preference naming the last photo written.
    static constexpr std::string_view LAST_PHOTO_KEY = "CLOSET_PHOTOSHARED";

    // Starts the photo and returns at once; the outcome is the share sheet or an error popup.
    void TakePhoto();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Camera> renderCamera;
    engine::Ref<engine::Object> showOnRender;

protected:
    void Wake() override;

private:
    engine::Routine CR_TakePhoto();
};

}  // namespace core
