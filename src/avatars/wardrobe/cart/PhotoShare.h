// The wardrobe's photo: the dressed avatar drawn by a camera of its own into a 1080x1920 picture, saved as a JPG
// in the cache folder (only the newest one is kept) and handed to the system's share sheet.
//
// The camera draws the room that names it, a canvas of its own that never shows on the screen: the game's frame
// (showOnRender, shown only while the photo is taken) and the stand where the avatar poses, over white. For each
// picture the room stands alone at the top of the scene, laid out for the photo, and the avatar steps from its
// screen onto the stand; both go straight back, within one moment at the end of the frame, so the screen never
// shows the avatar gone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}
namespace engine::render {
class Texture;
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
    static constexpr std::string_view NO_PHOTO = "none";
    // The camera draws on this many frames in a row and the last drawing is the photo.
    static constexpr int RENDERS = 4;
    static constexpr std::string_view ERROR_TITLE = "error";
    static constexpr std::string_view ERROR_BODY = "unableToTakePhoto";

    // The photo's file in the folder for a local time (seconds since the epoch, shifted to the local zone). The
    // hour is on the twelve-hour clock, so photos twelve hours apart on one day share the name.
    static std::filesystem::path PhotoPath(const std::filesystem::path& folder, std::int64_t localSeconds);

    // Starts the photo and returns at once; the outcome is the share sheet or an error popup. A photo asked for
    // while one is being taken is not taken.
    void TakePhoto();
    bool IsTakingPhoto() const { return taking; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Camera> renderCamera;
    engine::Ref<engine::Object> showOnRender;
    // The canvas the camera draws, and in it where the avatar poses: the stand's placement and scale frame the
    // picture.
    engine::Ref<engine::Object> photoRoom;
    engine::Ref<engine::Object> photoStand;
    // What the photo shows: the dressed avatar of the screen, set by the cart before each photo.
    engine::Ref<engine::Object> subject;

protected:
    void Wake() override;
    // A photo cut short (the screen closing) leaves nothing half done.
    void OnDisable() override;

private:
    // Where the subject was on its screen, to put it back exactly.
    struct Placement {
        engine::Ref<engine::Object> parent;
        int sibling = 0;
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        engine::Vec3 scale;
        float rotation = 0;
    };

    engine::Routine CR_TakePhoto();
    // Draws the room with the subject on the stand into the target; false when it could not.
    bool Render(const std::shared_ptr<engine::render::Texture>& target);
    static Placement PlacementOf(engine::Object& object);
    // Moves the object under the parent (the top of its scene for none), as it was placed there before.
    static void Restore(engine::Object& object, const Placement& placement);
    void StandSubject();
    // Writes the photo in place of the last one and opens the share sheet; throws what went wrong.
    void SaveAndShare(const std::optional<engine::render::Image>& photo, const std::filesystem::path& path);
    void Fail(std::string_view reason);
    void EndPhoto();

    bool taking = false;
};

}  // namespace core
