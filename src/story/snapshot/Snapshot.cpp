/*
 * Draws a chosen contestant into PNG files, one for each expression and dress, or one wearing an
 * overlay. The chooser sets the selected item, and the two snapshot actions start routines that
 * pose its avatar, wait some frames, draw through a camera into an off-screen target and save the
 * pixels. A busy flag spans each routine and keeps the selection and further snapshots out until
 * it ends.
 */
#include "story/snapshot/Snapshot.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

namespace fs = std::filesystem;

const bool registered = engine::RegisterComponent<Snapshot>("Snapshot");

// The pose the chosen contestant shows while the author looks at it.
constexpr AvatarDress PREVIEW_DRESS = AvatarDress::PARTYWEAR;
constexpr std::string_view PREVIEW_EXPRESSION = "IDLE";
constexpr std::string_view OVERLAY_EXPRESSION = "IDLE";
// The overlay kind the picture's overlay is worn under, and the value that takes it off.
constexpr std::string_view OVERLAY_KIND = "overlay";
constexpr std::string_view NO_OVERLAY = "none";
// White, fully transparent, so that the picture's soft edges blend to white rather than to black.
constexpr engine::Color BACKGROUND{1, 1, 1, 0};

// "hats/crown" gives "crown"; a path without a slash is returned whole.
std::string LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Only the expression is put in capitals: "hero", "idle" and PARTYWEAR give "hero_IDLE_PARTYWEAR".
std::string Snapshot::PictureName(std::string_view object, std::string_view expression, AvatarDress dress) {
    return std::string(object) + "_" + base::ToUpper(expression) + "_" + std::string(base::EnumName(dress));
}

// Here the overlay comes first, without its folders: "hats/crown" on "hero" gives "CROWN_hero".
std::string Snapshot::OverlayPictureName(std::string_view overlay, std::string_view object) {
    return base::ToUpper(LastPart(overlay)) + "_" + std::string(object);
}

void Snapshot::Start() {
    if (!itemDropDown) {
        return;
    }
    // The first entry stands for no contestant. Empty items are skipped, so an entry's index need
    // not match its place in itemList; selection therefore goes by name.
    std::vector<std::string> entries{std::string(NONE_ENTRY)};
    for (const engine::Ref<engine::Object>& item : itemList) {
        if (item) {
            entries.push_back(item->Name());
        }
    }
    itemDropDown->SetOptions(std::move(entries));
    itemDropDown->onValueChanged.Subscribe(*this, [this](int index) { OnChangeItemSelection(index); });
}

void Snapshot::OnChangeItemSelection(int index) {
    // The chooser is locked while pictures are drawn: the pictures under way keep their contestant in view.
    if (busy) {
        ShowSelectionInChooser();
        return;
    }
    std::string chosen;
    // Index 0 and any index outside the list leave the name empty, which matches no item and
    // switches them all off.
    if (itemDropDown && index > 0 && index < static_cast<int>(itemDropDown->Options().size())) {
        chosen = itemDropDown->Options()[static_cast<std::size_t>(index)];
    }
    engine::Object* shown = nullptr;
    for (const engine::Ref<engine::Object>& item : itemList) {
        if (!item) {
            continue;
        }
        const bool match = !chosen.empty() && item->Name() == chosen;
        item->SetActive(match);
        // Items sharing the chosen name are all switched on, but the first of them becomes the
        // selected one.
        if (match && shown == nullptr) {
            shown = item.Get();
        }
    }
    if (shown == nullptr) {
        return;
    }
    selectedItem = engine::Ref<engine::Object>(*shown);
    if (AvatarMarovan* avatar = AvatarOf(selectedItem)) {
        avatar->PrepareSnapshot(PREVIEW_DRESS, PREVIEW_EXPRESSION);
    }
}

// A stopped routine never reaches its own SetBusy(false); without this the chooser would stay
// locked and both snapshot actions would be ignored once the object is switched on again.
void Snapshot::OnDisable() {
    // Switched off, its routines stop: nothing is being drawn any more.
    SetBusy(false);
    if (renderCamera) {
        renderCamera->SetTarget(nullptr);
    }
}

void Snapshot::OnSnapShot() {
    // The routine reads the item's name without checking it, so an empty selection has to be
    // turned away here.
    if (!selectedItem || busy) {
        return;
    }
    StartRoutine(CR_SnapShot());
}

void Snapshot::OnSnapShotOverlay() {
    if (!selectedItem || busy) {
        return;
    }
    StartRoutine(CR_SnapShotOverlay());
}

engine::Routine Snapshot::CR_SnapShot() {
    SetBusy(true);
    // The item and both lists are copied because the routine runs over many frames, in which the
    // members may change. Three expressions and two dresses make six pictures, drawn one after
    // another.
    const engine::Ref<engine::Object> item = selectedItem;
    const std::string object = item->Name();
    const std::vector<std::string> shownExpressions = expressions;
    const std::vector<AvatarDress> shownDresses = dressList;
    for (const std::string& expression : shownExpressions) {
        for (const AvatarDress dress : shownDresses) {
            const std::string name = PictureName(object, expression, dress);
            // The avatar reads expression names as they are written, in capitals.
            if (AvatarMarovan* avatar = AvatarOf(item)) {
                avatar->PrepareSnapshot(dress, base::ToUpper(expression));
            }
            // The pose is set before this wait, so the frames that pass inside it belong to the
            // new pose.
            co_await RenderAndSave(name);
        }
    }
    SetBusy(false);
}

engine::Routine Snapshot::CR_SnapShotOverlay() {
    SetBusy(true);
    const engine::Ref<engine::Object> item = selectedItem;
    const std::string object = item->Name();
    const std::string name = OverlayPictureName(OverlaySnapshot, object);
    if (AvatarMarovan* avatar = AvatarOf(item)) {
        // Unlike the plain pictures, this dresses the avatar in the overlay as well, and the
        // overlay would stay on if it were not taken off below.
        avatar->PrepareSnapshot(OverlaySnapshotDress, OVERLAY_EXPRESSION, OverlaySnapshot);
    }
    co_await RenderAndSave(name);
    // Done only after the picture is saved, and before RefreshSkin, so that the refresh finds the
    // overlay already gone.
    SceneSkinManager::SetOverlay(object, OVERLAY_KIND, NO_OVERLAY);
    // Shown without it again at once.
    if (AvatarMarovan* avatar = AvatarOf(item)) {
        avatar->RefreshSkin(false);
    }
    SetBusy(false);
}

void Snapshot::ShowSelectionInChooser() {
    if (!itemDropDown) {
        return;
    }
    const std::vector<std::string>& entries = itemDropDown->Options();
    // With nothing selected the search is for an empty name; when no entry matches, the chooser is
    // left as it is.
    const auto shown = std::find(entries.begin(), entries.end(), selectedItem ? selectedItem->Name() : "");
    if (shown != entries.end()) {
        // Set quietly, since a change notice would lead back into OnChangeItemSelection while
        // busy, and from there to here again.
        itemDropDown->SetValueQuietly(static_cast<int>(shown - entries.begin()));
    }
}

// Flag and chooser change together, so the author cannot pick an entry that would be refused.
void Snapshot::SetBusy(bool value) {
    busy = value;
    if (itemDropDown) {
        itemDropDown->SetInteractable(!value);
    }
}

// The name is taken by value because the routine outlives the expression that started it. Each
// pass waits for two frame ends and draws; only the last pass is saved, the earlier ones giving
// the new pose time to settle.
engine::Routine Snapshot::RenderAndSave(std::string name) {
    for (int render = 1; render <= RENDERS_PER_PICTURE; ++render) {
        co_await engine::EndOfFrame();
        co_await engine::EndOfFrame();
        Render();
        if (render == RENDERS_PER_PICTURE) {
            // Has to come before the camera's target is cleared, because Save reads the pixels
            // from that target.
            Save(name);
        }
        // Held only while drawing, so that the stage stays on the screen as the pictures are made.
        if (renderCamera) {
            renderCamera->SetTarget(nullptr);
        }
    }
}

void Snapshot::Render() {
    if (!renderCamera) {
        base::Log::Error("Snapshot - no camera to draw with");
        return;
    }
    // Made at the first picture and reused for all later ones. If it cannot be made, the camera
    // gets no target and Save then reports the failure.
    if (!renderTarget) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
        engine::render::Renderer* renderer = ui != nullptr ? ui->GetRenderer() : nullptr;
        if (renderer == nullptr) {
            base::Log::Error("Snapshot - no renderer to draw with");
            return;
        }
        renderTarget = renderer->CreateTarget({PICTURE_SIDE, PICTURE_SIDE});
    }
    // Left set on return, so that Save can read it; RenderAndSave clears it afterwards.
    renderCamera->SetTarget(renderTarget);
    renderCamera->SetClearMode(engine::ui::CameraClear::SolidColor);
    renderCamera->SetBackground(BACKGROUND);
    renderCamera->Render();
}

void Snapshot::Save(const std::string& name) {
    const fs::path path = fs::path(savePath) / (name + ".png");
    std::optional<engine::render::Image> picture;
    if (renderCamera && renderCamera->Target()) {
        picture = renderCamera->ReadPixels({0, 0, PICTURE_SIDE, PICTURE_SIDE});
    }
    std::error_code error;
    // A folder that already exists is not an error. The error code form is used so that a failure
    // is logged below instead of thrown.
    fs::create_directories(path.parent_path(), error);
    if (!picture || error || !engine::render::SavePng(*picture, path)) {
        // The system's message is added only when making the folder failed; a missing picture or a
        // failed write logs the path alone.
        base::Log::Error("Snapshot - cannot save " + path.string() + (error ? ": " + error.message() : ""));
        return;
    }
    base::Log::Info("On Save: <b>" + path.string() + "</b>");
}

// The item's own avatar is preferred to one among its children. The result may be null, and
// callers must check it.
AvatarMarovan* Snapshot::AvatarOf(const engine::Ref<engine::Object>& item) {
    if (!item) {
        return nullptr;
    }
    if (auto* own = item->GetComponent<AvatarMarovan>()) {
        return own;
    }
    return item->GetComponentInChildren<AvatarMarovan>(true);
}

void Snapshot::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("renderCamera", renderCamera)
        .Add("itemList", itemList)
        .Add("itemDropDown", itemDropDown)
        .Add("selectedItem", selectedItem)
        .Add("savePath", savePath)
        .Add("OverlaySnapshot", OverlaySnapshot)
        .Add("OverlaySnapshotDress", OverlaySnapshotDress)
        .Add("expressions", expressions)
        .Add("dressList", dressList);
    // Only the two snapshot actions are bound by name; the chooser's handler is subscribed in
    // Start.
    fields.Method("OnSnapShot", [this] { OnSnapShot(); });
    fields.Method("OnSnapShotOverlay", [this] { OnSnapShotOverlay(); });
}

}  // namespace core
