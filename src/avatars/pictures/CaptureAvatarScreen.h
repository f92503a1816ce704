// Makes the character pictures of a book on the device: each listed character's avatar is drawn off the screen,
// once as a portrait and once on the villa map's round backdrop, and saved as two 512x512 PNG files with alpha in
// the player's picture folder of the book (key + "_PIC.png", key + "_Nav.png"). The capture object lives across
// scene loads until it is done, then destroys itself; whoever started it hears once, however it ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace core {

// Where an avatar stands for one of the pictures: its anchored position and its scale.
struct CaptureData {
    engine::Vec2 position;
    engine::Vec2 scale{1, 1};
};

class CaptureAvatarScreen : public engine::Component {
public:
    // The picture the camera draws, and the square of it that is kept, in its middle.
    static constexpr engine::PixelSize TARGET_SIZE{2560, 1440};
    static constexpr int PICTURE_SIDE = 512;
    static constexpr engine::PixelRect PICTURE_SQUARE{
        (TARGET_SIZE.width - PICTURE_SIDE) / 2, (TARGET_SIZE.height - PICTURE_SIDE) / 2, PICTURE_SIDE, PICTURE_SIDE};

    // Starts the capture and returns at once; onComplete (which may be empty) runs once every listed character's
    // pictures are saved, a character without an avatar being skipped, and the capture object then goes.
    void Init(std::function<void()> onComplete);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> _canvasParent;
    engine::Ref<engine::Object> _navigationParent;
    engine::Ref<engine::Object> _navigationBackground;
    std::vector<std::string> _avatarNames;
    CaptureData _picData;
    CaptureData _navData;
    engine::Ref<engine::Object> _currentInstantiate;

protected:
    void Wake() override;
    void OnDestroy() override;

private:
    engine::Routine CR_Capture();
    // Builds and dresses the character's avatar under the portrait parent; false when the book has none for it.
    bool InstantiateAvatar(const std::string& key);
    // Takes away whatever a failed set-up left under the portrait parent from the child at index on, so that a
    // skipped character shows in no later picture.
    void DropAvatar(std::size_t fromChild);
    // Stands the avatar where a picture wants it, on the map's backdrop or not, and saves the picture as name.
    void TakePicture(bool onBackground, const engine::Ref<engine::Object>& parent, const CaptureData& data,
                     const std::string& name);
    void Place(engine::Object& parent, const CaptureData& data);
    // Draws the camera's picture and keeps its middle square; nothing, with the reason logged, when it cannot.
    std::optional<engine::render::Image> MakePicture();
    void SavePicture(const std::string& name);
    void Complete();

    std::function<void()> onComplete;
    bool completed = false;
};

}  // namespace core
