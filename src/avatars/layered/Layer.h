// One layer of a layered character: the pictures cut from one layer of the artwork, each shown by an image that
// is a child of the character. A layer switches its pictures on and off for the player's wardrobe choices, for
// one wardrobe item, for a mouth shape or for an overlay, and loads each picture from its sprite atlas when it
// is shown.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/PhotoshopToCharacterConfig.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
namespace ui {
class Image;
}
}  // namespace engine

namespace core {

// One picture of a character and the image that shows it.
struct SpriteData {
    // Lower case. Mouth shapes are named "mouth" + a number; pieces the hide rules switch off hold "hide".
    std::string Name;
    // Lower case, below the book's layered-artwork root: the atlas's folders, then the picture's name.
    std::string Path;
    engine::Ref<engine::ui::Image> Image;
    core::ClosetSection ClosetSection = core::ClosetSection::unknown;
    // The item it belongs to within its section; 0 for every item.
    int ClosetSectionIndex = 0;
    // The draw rank the import gave it.
    int Order = 0;
    // The body type it is drawn for; -1 for every body type.
    int BodyType = -1;
    // Where it stood among the character's images before a hide rule moved it.
    int OriginalSibling = 0;
};

// Records are shared: the character's lists of loaded and moved pictures name the same records as its layers.
using SpriteDataPtr = std::shared_ptr<core::SpriteData>;
using SpriteList = std::vector<SpriteDataPtr>;

class Layer {
public:
    // Lower case.
    std::string _name;
    SpriteList _spriteDatas;

    // The first record; the import leaves no layer without one, so null only for a model made otherwise.
    SpriteDataPtr SpriteData() const;
    // The first record's section, or unknown for a layer without records.
    core::ClosetSection Section() const;
    // The first record's item number, or 0 for a layer without records.
    int Index() const;

    // Shows the pictures the player's choices ask for, record by record; the pass stops at the first record
    // whose section has nothing chosen or whose body type is not the chosen one.
    void EnableLayer();
    // Shows the section's pictures of one item for a body type ("-1" for every body type); the records it
    // loaded, in order.
    SpriteList EnableIndividualLayer(core::ClosetSection section, int closetIndex, std::string_view bodyType);
    // Shows the pictures whose name holds "mouth" + the number, and clears the others.
    void EnableMouth(std::string_view mouthIndex);
    // Clears every picture and switches its image off.
    void DisableLayer();
    // Shows the first picture that the key names; whether one did, even when its picture failed to load.
    bool EnableOverlay(std::string_view key);
    const SpriteList& GetAllSpriteDatas() const { return _spriteDatas; }

    // Import: appends a record for a new image, with its section, item number, rank and body type read from
    // its names and path.
    void AddImage(std::string_view name, std::string_view layerName, std::string_view path, engine::ui::Image& image,
                  const PhotoshopToCharacterConfig& config);
    // The record of exactly that name; null when there is none.
    SpriteDataPtr FindImage(std::string_view imageName) const;
    bool ContainsImage(std::string_view imageName) const { return FindImage(imageName) != nullptr; }
    void SetSpriteDatas(SpriteList spriteDatas) { _spriteDatas = std::move(spriteDatas); }
    // Import: folds a doubled word out of the name ("top2top" is "top2") and ranks every record anew.
    void Update(const PhotoshopToCharacterConfig& config);

    // The logical path of the sprite a record of the playing book's artwork names ("dario/figure/body").
    static std::string PicturePath(std::string_view recordPath);

private:
    // Loads a record's picture from its atlas and shows it at its own size; false, with an error and the image
    // unchanged, when the atlas or the picture is missing.
    static bool LoadSprite(const core::SpriteData& spriteData);
    static void Clear(const core::SpriteData& spriteData);
};

}  // namespace core
