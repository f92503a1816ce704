// A character drawn as a stack of flat images cut from layered artwork: one image per piece of body, face part,
// hair style, garment, prop or overlay, each a child of the character's object, their order among the children
// being the draw order. The character knows which images belong to which skin tone, expression, outfit,
// wardrobe section, item number and body type, and switches, loads and re-orders them to show the look its avatar
// asks for, with the item variants the player chose in the wardrobe.
//
// The model is built once by the import and kept in a JSON file that the template's `model` field names; each
// picture there names its image by its place among the children as the template lists them. At run time the
// model is only read and switched, never grown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/Outfit.h"
#include "avatars/layered/PhotoshopToCharacterConfig.h"
#include "avatars/layered/Skin.h"
#include "avatars/looks/AvatarExpresion.h"
#include "base/Maps.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Component.h"

namespace base {
class Json;
}

namespace engine {
class Template;
}

namespace core {

class Character : public engine::Component {
public:
    // An item's code or a part's name to the names of what it hides, as a book's avatar configuration lists them.
    using HiddenParts = base::OrderedMap<std::string, std::vector<std::string>>;

    std::vector<Skin> _skins;
    // Expressions that do not depend on the skin tone.
    std::vector<Expression> _expressions;
    std::vector<Outfit> _outfits;
    CharacterConfigPtr _config;
    // The pictures last loaded item by item; a section's newer records replace its older ones.
    SpriteList _enableSpriteData;
    // The pictures the hide rules moved or hid, to be put back.
    SpriteList _modifiedSpriteDatas;
    // The outfit section last recorded as worn.
    ClosetSection _currentDress = ClosetSection::hair;
    // The logical path of the model file.
    std::string model;

    // Shows the body of one skin tone (the first skin when none has that name) and hides every other.
    void SetBody(std::string_view skinTone);
    // Shows one expression in the tone's skin, falling back to "idle" there, and among the tone-free ones.
    void SetExpression(std::string_view skinTone, AvatarExpresion avatarExpression);
    void SetHair(std::string_view hairIndex, std::string_view tint);
    // Shows the section's outfit of that number in that colour; without one, the section's first item.
    void SetOutfitWithTint(ClosetSection closetSection, int index, std::string_view tint, std::string_view bodyType);
    // Shows one outfit set and hides every other; "daywear.2" names another section's item. An item that no
    // outfit has shows the first configured set that has artwork, with a warning.
    void SetDress(ClosetSection closetSection, std::string_view closetIndex, std::string_view bodyType);
    // Shows one item ("_" for none) of a section and applies the hide rules.
    void SetIndividualClosetSection(ClosetSection closetSection, std::string_view closetIndex,
                                    std::string_view bodyType);
    // Switches one overlay on; overlays already on stay on.
    void SetOverlay(std::string_view key);
    void DisableOverlays();
    // Switches off the sections that the book says an outfit hides; a name that is no section is passed over.
    void HideClosetSections(ClosetSection newDress, std::string_view closetIndex, const HiddenParts& propsHiddenParts);

    // Import: adds one picture, to the outfit named like its artwork skin when its path has an outfit tag, else
    // to the tone-free expression or the skin tone its path names.
    void AddImage(std::string_view skinName, std::string_view layerName, std::string_view imageName,
                  std::string_view imagePath, engine::Vec2 position, std::string_view folder,
                  CharacterConfigPtr config);
    // Import: ranks every picture anew and sorts the model by name.
    void UpdateCharacter(const PhotoshopToCharacterConfig& config);
    // Import: orders the images by rank, the lowest drawn first.
    void OrderLayers();
    // Import: deletes every picture of a section, and what that leaves empty.
    void RemoveClosetSection(ClosetSection closetSection);
    // Copies of the skins and the outfits that keep only the section's pictures; empty copies stay.
    std::vector<Skin> GetSkins(ClosetSection closetSection) const;
    std::vector<Outfit> GetOutfit(ClosetSection closetSection) const;

    // The model as its file keeps it; a picture's image by its place among the character's children.
    base::Json ModelToJson() const;
    // Replaces the model with one read from its file, finding the images among the children; false, with an
    // error, when the JSON holds no model.
    bool ReadModel(const base::Json& json);
    // The sprites that a character of the model shows in an outfit set: its bodies and faces, its props (hair and
    // the like) and the set's own garments, but no other set's and no overlay. What a figure about to come on can
    // have read ahead.
    static std::vector<std::string> PicturesWorn(const base::Json& model, ClosetSection dress);
    // The same for the character a figure's template holds; none for a template without one (a skeleton).
    static std::vector<std::string> PicturesWorn(const engine::Template& figure, ClosetSection dress);

    void Bind(engine::Fields& fields) override;

    // How a copy of a live character takes the model over: assigning the original's copies its model into the
    // copy's character. Not a field that templates can set.
    struct ModelCopy {
        Character* owner = nullptr;
        ModelCopy& operator=(const ModelCopy& original);
    };

private:
    // Reads the model file on first need: an avatar may drive its character before the character woke.
    void EnsureModel();
    void CopyModelFrom(const Character& original);
    // Every record of the model, in one fixed order.
    std::vector<SpriteDataPtr*> AllRecords();

    void ChangeDress(ClosetSection newDress);
    void ResetClosetSections();
    void AddEnableSprite(const SpriteList& spriteDatas);
    void UpdateClosetSections();
    std::vector<Outfit*> OutfitsOf(ClosetSection closetSection);
    // The configured outfit sets, in fallback order.
    std::vector<ClosetSection> OutfitSets() const;
    bool HasOutfit(ClosetSection closetSection, int closetIndex);

    ModelCopy copy{this};
    bool modelRead = false;
};

}  // namespace core
