/*
 * Runs a routine over several frames that builds one avatar at a time, pictures it twice and
 * removes it before the next one is built. For each picture TakePicture sets the backdrop, Place
 * moves the avatar, and SavePicture has MakePicture draw it and writes the result. The current
 * avatar is shared through _currentInstantiate, which is tested before each use because the avatar
 * can vanish between frames. A character that fails is logged and skipped, and the run goes on.
 * Complete and OnDestroy share one flag, so the callback runs at most once.
 */
#include "avatars/pictures/CaptureAvatarScreen.h"

#include <filesystem>
#include <system_error>

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Files.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/util/Extensions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

namespace fs = std::filesystem;

// Only the side effect matters: initialising this constant registers the component under its name.
const bool registered = engine::RegisterComponent<CaptureAvatarScreen>("CaptureAvatarScreen");

}  // namespace

void CaptureAvatarScreen::Wake() {
    // A capture started just before a scene change still completes.
    GetWorld().KeepAcrossScenes(GetObject());
}

void CaptureAvatarScreen::Init(std::function<void()> callback) {
    onComplete = std::move(callback);
    // The failure still goes through Complete, so the callback runs before Init returns and the
    // waiting caller is not left hanging. The object is destroyed in this case too.
    if (!IsActiveAndEnabled()) {
        base::Log::Error("CaptureAvatarScreen - cannot capture while switched off");
        Complete();
        return;
    }
    StartRoutine(CR_Capture());
}

engine::Routine CaptureAvatarScreen::CR_Capture() {
    // The routine spans many frames and _avatarNames is public, so it walks a copy that later
    // changes to the list cannot disturb.
    const std::vector<std::string> keys = _avatarNames;
    for (const std::string& key : keys) {
        // Counted before the set-up so that DropAvatar can tell new children from old. With 2
        // children before, whatever a failed set-up added starts at index 2, and children 0 and 1
        // stay.
        const std::size_t childrenBefore = _canvasParent ? _canvasParent->ChildCount() : 0;
        // Starts false, so a set-up that is cut short before it returns counts as failed and is
        // cleared away like one that returned false.
        bool made = false;
        engine::World::Guard([&] { made = InstantiateAvatar(key); }, "the avatar of " + key);
        if (!made) {
            DropAvatar(childrenBefore);
            continue;
        }
        // Each captured character takes four frames: one after the set-up, one after each picture
        // and one after the removal.
        co_await engine::NextFrame();
        TakePicture(false, _canvasParent, _picData, key + std::string(App::PORTRAIT_SUFFIX));
        co_await engine::NextFrame();
        TakePicture(true, _navigationParent, _navData, key + std::string(App::NAVIGATION_SUFFIX));
        co_await engine::NextFrame();
        if (_currentInstantiate) {
            engine::Destroy(*_currentInstantiate);
        }
        // Destroyed objects go at the end of their frame, so this wait keeps the old avatar from
        // standing beside the next one.
        co_await engine::NextFrame();
    }
    Complete();
}

bool CaptureAvatarScreen::InstantiateAvatar(const std::string& key) {
    if (!_canvasParent) {
        base::Log::Error("CaptureAvatarScreen - nowhere to stand the avatar of " + key);
        return false;
    }
    // "player" gives the player's own avatar, in the body the player chose.
    AvatarMarovan* marovan = AvatarMarovan::InstancePrefab(App::Book(), key, _canvasParent.Get(), false);
    if (marovan == nullptr) {
        base::Log::Error("CaptureAvatarScreen - no avatar to capture for " + key + " in the book " + App::Book());
        return false;
    }
    engine::Object& avatar = marovan->GetObject();
    // Kept before the avatar is dressed; if the dressing fails, DropAvatar clears this reference
    // together with the children.
    _currentInstantiate = engine::Ref<engine::Object>(avatar);
    if (avatar.ChildCount() > 0) {
        engine::Transform& first = avatar.Child(0).GetTransform();
        first.SetAnchoredPosition({0, 0});
        first.SetLocalScale(1);
    }
    // Copied first: the avatar's own fields are what it is initialised with.
    const std::string presetBook = marovan->bookKey;
    const std::string presetKey = marovan->key;
    marovan->InitWithDress(presetBook, presetKey, AvatarDress::DAYWEAR);
    marovan->SetExpression(AvatarExpresion::IDLE);
    return true;
}

// The reference is cleared even when the parent is gone, so no later picture can take up the
// failed avatar.
void CaptureAvatarScreen::DropAvatar(std::size_t fromChild) {
    _currentInstantiate.Reset();
    if (!_canvasParent) {
        return;
    }
    // Switched off as well, since the next picture may be drawn before the end of the frame that destroys them.
    for (std::size_t child = fromChild; child < _canvasParent->ChildCount(); ++child) {
        engine::Object& left = _canvasParent->Child(child);
        left.SetActive(false);
        engine::Destroy(left);
    }
}

void CaptureAvatarScreen::TakePicture(bool onBackground, const engine::Ref<engine::Object>& parent,
                                      const CaptureData& data, const std::string& name) {
    engine::World::Guard(
        [&] {
            // Set for every picture, in both directions: the map picture switches the backdrop on,
            // and the next character's portrait has to switch it off again.
            SetActive(_navigationBackground, onBackground);
            // An avatar whose skeleton cannot be read destroys itself.
            if (!_currentInstantiate || !parent) {
                base::Log::Error("CaptureAvatarScreen - nothing to picture as " + name);
                return;
            }
            Place(*parent, data);
            SavePicture(name);
        },
        "the picture " + name);
}

void CaptureAvatarScreen::Place(engine::Object& parent, const CaptureData& data) {
    engine::Object& avatar = *_currentInstantiate;
    // The map picture moves the avatar under another parent. Position and scale are written after
    // that, because they are meant relative to the parent the avatar ends up under.
    if (avatar.Parent() != &parent) {
        avatar.SetParent(&parent);
    }
    engine::Transform& transform = avatar.GetTransform();
    transform.SetAnchoredPosition(data.position);
    transform.SetLocalScale({data.scale.x, data.scale.y, 0});
}

std::optional<engine::render::Image> CaptureAvatarScreen::MakePicture() {
    auto* camera = GetComponent<engine::ui::Camera>();
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    engine::render::Renderer* renderer = ui != nullptr ? ui->GetRenderer() : nullptr;
    if (camera == nullptr || renderer == nullptr) {
        base::Log::Error(std::string("CaptureAvatarScreen - nothing to draw with: no ") +
                         (camera == nullptr ? "camera" : "renderer"));
        return std::nullopt;
    }
    // Remembered because the capture changes it; the camera gets this mode back once the picture
    // is read.
    const engine::ui::CameraClear clearMode = camera->ClearMode();
    camera->SetTarget(renderer->CreateTarget(TARGET_SIZE));
    camera->SetClearMode(engine::ui::CameraClear::SolidColor);
    camera->SetBackground(engine::CLEAR);
    std::optional<engine::render::Image> picture;
    // The pixels have to be read while the target is still set. When the drawing fails the picture
    // stays empty, but the camera is restored all the same.
    if (camera->Render()) {
        // The square starts at x = (2560 - 512) / 2 = 1024 and y = (1440 - 512) / 2 = 464, so an
        // avatar placed off the middle can be cut at its edges.
        picture = camera->ReadPixels(PICTURE_SQUARE);
    }
    camera->SetTarget(nullptr);
    camera->SetClearMode(clearMode);
    return picture;
}

void CaptureAvatarScreen::SavePicture(const std::string& name) {
    const std::string fileName = name + std::string(App::PICTURE_EXTENSION);
    const std::optional<std::string> folder = App::PlayerScreenshotsPath(App::Book());
    // The names come from the book's content, which may be downloaded: a picture never lands outside its folder.
    if (!folder || !base::StaysInsideRoot(fileName)) {
        base::Log::Error("CaptureAvatarScreen - cannot save the picture " + fileName + " of the book " + App::Book());
        return;
    }
    std::error_code error;
    // A folder that exists already is no error here, so every picture can ask for it. With the
    // error_code overload a failure is reported through error and ends in the log.
    fs::create_directories(*folder, error);
    if (error) {
        base::Log::Error("CaptureAvatarScreen - cannot save " + fileName + ": cannot make the folder " + *folder +
                         ": " + error.message());
        return;
    }
    // Drawn only once the folder is known to exist, which spares the rendering when nothing could
    // be saved.
    const std::optional<engine::render::Image> picture = MakePicture();
    if (!picture || !engine::render::SavePng(*picture, fs::path(*folder) / fileName)) {
        base::Log::Error("CaptureAvatarScreen - cannot save " + *folder + fileName);
    }
}

void CaptureAvatarScreen::Complete() {
    if (completed) {
        return;
    }
    // Set before the callback runs: destroying the object leads to OnDestroy, which would
    // otherwise call the callback a second time.
    completed = true;
    ActionExtensions::SafeInvoke(onComplete);
    engine::Destroy(GetObject());
}

void CaptureAvatarScreen::OnDestroy() {
    // Whoever waits for the pictures (the story's loading screen) hears even of a capture cut short, unless the
    // whole game is ending.
    if (!completed && !DestroyedByUnload()) {
        completed = true;
        ActionExtensions::SafeInvoke(onComplete);
    }
}

// _currentInstantiate is left out because it is run-time state that the routine fills. The two
// placements are bound part by part under dotted names.
void CaptureAvatarScreen::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_canvasParent", _canvasParent)
        .Add("_navigationParent", _navigationParent)
        .Add("_navigationBackground", _navigationBackground)
        .Add("_avatarNames", _avatarNames)
        .Add("_picData.position", _picData.position)
        .Add("_picData.scale", _picData.scale)
        .Add("_navData.position", _navData.position)
        .Add("_navData.scale", _navData.scale);
}

}  // namespace core
