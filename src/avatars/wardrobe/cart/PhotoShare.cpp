/*
 * Takes a picture of an avatar with a separate camera, saves it as a JPG and offers it for
 * sharing. TakePhoto raises the taking flag and starts a routine that draws on several frames,
 * reads the last drawing and passes it to SaveAndShare. Each drawing moves the room and the
 * avatar, then puts them back before the routine waits again. A failed drawing ends as a missing
 * picture, which SaveAndShare turns into an exception and the routine into one popup. EndPhoto
 * closes the run, whether it finished or the component was disabled.
 */
#include "avatars/wardrobe/cart/PhotoShare.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/Device.h"
#include "core/popups/PopupInfo.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiSystem.h"
#include "sdk/Services.h"
#include "sdk/Share.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

namespace fs = std::filesystem;

const bool registered = engine::RegisterComponent<PhotoShare>("PhotoShare");

constexpr engine::PixelSize PHOTO_SIZE{PhotoShare::WIDTH, PhotoShare::HEIGHT};

engine::render::Renderer* CurrentRenderer() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    return ui != nullptr ? ui->GetRenderer() : nullptr;
}

std::int64_t LocalNowSeconds() {
    const engine::Host& host = Device::Host();
    return host.NowMilliseconds() / 1000 + host.UtcOffsetSeconds();
}

}  // namespace

fs::path PhotoShare::PhotoPath(const fs::path& folder, std::int64_t localSeconds) {
    const std::chrono::sys_seconds moment{std::chrono::seconds(localSeconds)};
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{moment - day};
    // For 1700000000, which is 22:13:20 on 14 November 2023, the hour becomes 10 and the name ends
    // in 20231114-101320.jpg. Midnight and noon both give 0 here and are written as 12.
    const auto hour = time.hours().count() % 12;
    const std::string name =
        base::Format("Sunvara2-{0:0000}{1:00}{2:00}-{3:00}{4:00}{5:00}.jpg", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), hour == 0 ? 12 : hour,
                     time.minutes().count(), time.seconds().count());
    return folder / name;
}

void PhotoShare::Wake() {
    if (renderCamera) {
        renderCamera->GetObject().SetActive(false);
    }
    engine::SetActive(showOnRender, false);
}

void PhotoShare::OnDisable() {
    EndPhoto();
}

void PhotoShare::TakePhoto() {
    if (taking) {
        base::Log::Warning("PhotoShare - a photo is being taken already");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Fail("the photo is switched off");
        return;
    }
    // Raised before the routine starts, so a second request is refused from the first moment until
    // EndPhoto lowers it.
    taking = true;
    StartRoutine(CR_TakePhoto());
}

engine::Routine PhotoShare::CR_TakePhoto() {
    // The path is fixed before the frames are awaited, so the name carries the time of the
    // request.
    const fs::path path = PhotoPath(Device::Host().CacheFolder(), LocalNowSeconds());
    engine::SetActive(showOnRender, true);
    engine::render::Renderer* renderer = CurrentRenderer();
    const std::shared_ptr<engine::render::Texture> target =
        renderer != nullptr ? renderer->CreateTarget(PHOTO_SIZE) : nullptr;
    bool drawn = false;
    for (int render = 0; render < RENDERS; ++render) {
        co_await engine::EndOfFrame();
        // Only the last result counts: a failed early drawing followed by a good fourth still
        // gives a photo, while a failed fourth gives none.
        drawn = Render(target);
    }
    engine::SetActive(showOnRender, false);
    std::optional<engine::render::Image> photo;
    if (drawn) {
        photo = renderCamera->ReadPixels({0, 0, WIDTH, HEIGHT});
    }
    try {
        SaveAndShare(photo, path);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    EndPhoto();
}

bool PhotoShare::Render(const std::shared_ptr<engine::render::Texture>& target) {
    engine::ui::Camera* camera = renderCamera.Get();
    if (camera == nullptr || !target || !photoRoom || !photoStand) {
        base::Log::Error(std::string("PhotoShare - nothing to draw with: no ") + (camera == nullptr ? "camera"
                                                                                  : !target         ? "renderer"
                                                                                                    : "room"));
        return false;
    }
    if (!subject) {
        base::Log::Error("PhotoShare - no avatar to picture");
        return false;
    }
    camera->SetTarget(target);
    camera->SetClearMode(engine::ui::CameraClear::SolidColor);
    camera->SetBackground(engine::WHITE);
    engine::Object& room = *photoRoom;
    engine::Object& avatar = *subject;
    const Placement roomPlacement = PlacementOf(room);
    const Placement avatarPlacement = PlacementOf(avatar);
    bool drawn = false;
    // drawn stays false unless the camera's own call reports success. Putting things back comes
    // after the guarded steps and does not look at drawn, so a failed drawing is undone like a
    // good one.
    engine::World::Guard(
        [&] {
            room.SetParent(nullptr);
            StandSubject();
            drawn = camera->Render();
        },
        "the photo");
    // Both references are tested again, because the guarded steps run engine code that could have
    // destroyed either object.
    if (subject) {
        Restore(*subject, avatarPlacement);
    }
    if (photoRoom) {
        Restore(*photoRoom, roomPlacement);
    }
    return drawn;
}

PhotoShare::Placement PhotoShare::PlacementOf(engine::Object& object) {
    const engine::Transform& transform = object.GetTransform();
    Placement placement;
    if (engine::Object* parent = object.Parent()) {
        placement.parent = engine::Ref<engine::Object>(*parent);
    }
    placement.sibling = object.SiblingIndex();
    placement.anchorMin = transform.AnchorMin();
    placement.anchorMax = transform.AnchorMax();
    placement.pivot = transform.Pivot();
    placement.anchoredPosition = transform.AnchoredPosition();
    placement.sizeDelta = transform.SizeDelta();
    placement.scale = transform.LocalScale();
    placement.rotation = transform.Rotation();
    return placement;
}

void PhotoShare::Restore(engine::Object& object, const Placement& placement) {
    // The parent goes first, since the sibling index counts among that parent's children; position
    // and size follow the anchors and pivot they are measured from.
    object.SetParent(placement.parent.Get());
    object.SetSiblingIndex(placement.sibling);
    engine::Transform& transform = object.GetTransform();
    transform.SetAnchors(placement.anchorMin, placement.anchorMax);
    transform.SetPivot(placement.pivot);
    transform.SetAnchoredPosition(placement.anchoredPosition);
    transform.SetSizeDelta(placement.sizeDelta);
    transform.SetLocalScale(placement.scale);
    transform.SetRotation(placement.rotation);
}

// On the stand the avatar stands on its feet at the stand's point, at the stand's scale.
void PhotoShare::StandSubject() {
    engine::Object& avatar = *subject;
    avatar.SetParent(photoStand.Get());
    engine::Transform& posed = avatar.GetTransform();
    posed.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    posed.SetPivot({0.5f, 0.5f});
    posed.SetAnchoredPosition({0, 0});
    // Scale 1 and rotation 0 drop what the avatar had on its screen, so the stand's own transform
    // sets scale and tilt. Placement records the values changed here, so Restore can undo them; a
    // property newly changed here must be added there too.
    posed.SetLocalScale(1);
    posed.SetRotation(0);
}

void PhotoShare::SaveAndShare(const std::optional<engine::render::Image>& photo, const fs::path& path) {
    // A failed drawing arrives here as an empty optional and is thrown like a wrong size, so the
    // caller has one error path.
    if (!photo || photo->size != PHOTO_SIZE) {
        throw std::runtime_error("the camera drew no picture");
    }
    engine::Preferences* preferences = Device::Preferences();
    const std::string last = preferences != nullptr ? preferences->GetString(LAST_PHOTO_KEY, NO_PHOTO) : "";
    std::error_code error;
    // The error_code overloads report failure without throwing, so an old file that cannot be
    // deleted does not stop the new photo.
    if (!last.empty() && last != NO_PHOTO && fs::exists(last, error)) {
        fs::remove(last, error);
    }
    const fs::path folder = path.parent_path();
    fs::create_directories(folder, error);
    if (!engine::render::SaveJpg(*photo, path)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    base::Log::Info("Screenshot taken at " + folder.string());
    if (preferences != nullptr) {
        // Stored after a successful write. If the write throws, the key still names the deleted
        // file, and the exists test skips it next time.
        preferences->SetString(LAST_PHOTO_KEY, path.string());
    }
    if (sdk::Share* share = sdk::GetServices().share.get()) {
        share->ShareFile(path);
    }
    Analytics::Send_SocialAction(Social_Action::SEND_PHOTO);
}

void PhotoShare::Fail(std::string_view reason) {
    base::Log::Warning("Unable to take Photo:" + std::string(reason));
    PopupInfo::Show(ERROR_TITLE, ERROR_BODY);
}

void PhotoShare::EndPhoto() {
    // This may run twice for one photo, from the routine and from OnDisable; repeating it changes
    // nothing.
    taking = false;
    engine::SetActive(showOnRender, false);
    if (renderCamera && renderCamera->Target()) {
        renderCamera->SetTarget(nullptr);
    }
}

void PhotoShare::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("renderCamera", renderCamera)
        .Add("showOnRender", showOnRender)
        .Add("photoRoom", photoRoom)
        .Add("photoStand", photoStand);
}

}  // namespace core
