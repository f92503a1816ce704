// The portrait snapshot tool of the authoring scene: it draws the chosen contestant's avatar in its still pose
// for every expression and outfit the story's top-bar portraits look up, and writes each picture as a 512x512
// PNG with a transparent background into the folder of portraits (savePath; a relative path is taken from the
// working directory, the root of the authoring project). It also draws the picture of the contestant under an
// overlay (a blindfold), named as the portraits look overlay pictures up.
//
// The scene holds one avatar object per contestant (itemList); the chooser shows them by name, and the one chosen
// alone stays visible.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::render {
class Texture;
}

namespace engine::ui {
class Camera;
class Dropdown;
}  // namespace engine::ui

namespace core {

class AvatarMarovan;

class Snapshot : public engine::Component {
public:
    static constexpr int PICTURE_SIDE = 512;
    // The chooser's first entry, which shows no contestant.
    static constexpr std::string_view NONE_ENTRY = "<i><color=gray>none</color></i>";
    // Each picture is drawn this many times before it is read, so that the pose and the texture pages have
    // settled, each after two ends of frame.
    static constexpr int RENDERS_PER_PICTURE = 4;

    // The chooser's entry: 0 shows none; otherwise the object of itemList named like the entry shows alone, takes
    // its still pose and becomes the selection.
    void OnChangeItemSelection(int index);
    // Draws and writes the full set for the selection; nothing without one.
    void OnSnapShot();
    // Draws and writes the overlay picture for the selection, then takes the overlay off again; nothing without one.
    void OnSnapShotOverlay();

    // The file name of a picture of the set ("corentin_HAPPY_PARTYWEAR"), and of the overlay picture
    // ("BLINDFOLD_corentin").
    static std::string PictureName(std::string_view object, std::string_view expression, AvatarDress dress);
    static std::string OverlayPictureName(std::string_view overlay, std::string_view object);

    bool IsBusy() const { return busy; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Camera> renderCamera;
    // Made through the renderer when the first picture is drawn.
    std::shared_ptr<engine::render::Texture> renderTarget;
    std::vector<engine::Ref<engine::Object>> itemList;
    engine::Ref<engine::ui::Dropdown> itemDropDown;
    engine::Ref<engine::Object> selectedItem;
    std::string savePath = "Assets/-- SunvaraNR/Resources/Narrative/Avatars/Snapshots";
    std::string OverlaySnapshot = "blindfold";
    AvatarDress OverlaySnapshotDress = AvatarDress::SWIMWEAR;
    std::vector<std::string> expressions{"angry", "embarrassed", "flirty", "happy", "idle", "sad", "surprised"};
    std::vector<AvatarDress> dressList{AvatarDress::FINALE, AvatarDress::SLEEP, AvatarDress::SWIMWEAR,
                                       AvatarDress::PARTYWEAR};

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine CR_SnapShot();
    engine::Routine CR_SnapShotOverlay();
    // Draws the picture RENDERS_PER_PICTURE times and writes it as name.png in savePath.
    engine::Routine RenderAndSave(std::string name);
    void Render();
    void Save(const std::string& name);
    // While pictures are drawn the chooser is locked and shows the contestant they are of.
    void SetBusy(bool value);
    void ShowSelectionInChooser();
    // The avatar of a contestant's object: on it or among its children.
    static AvatarMarovan* AvatarOf(const engine::Ref<engine::Object>& item);

    bool busy = false;
};

}  // namespace core
