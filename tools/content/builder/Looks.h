// The look descriptions: how the paper-doll kit of art/characters stands up as a skeleton (looks/kit.json), the
// player's wardrobe options (looks/player.json) and each book's cast (looks/cast.json of its package). They are
// the one source from which the skeletons, the layered pictures, the portraits and the cast sheet are made.
//
// Pictures are named by patterns such as "hair_{hair}_back@{tint}": the kit's part, "@" and its colour variant,
// with words of the description filled in.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content {

// Where, in a content folder, the kit's description and its parts lie. The parts are only drawn into avatars, never
// built as sprites of their own.
inline constexpr const char* KIT_FILE = "looks/kit.json";
inline constexpr const char* KIT_PARTS = "art/characters";
inline constexpr const char* CATALOGUE_FILE = "looks/player.json";

// One picture of the kit: a part, recoloured as one of its variants (empty for a part without a table).
struct PictureRef {
    std::string part;
    std::string variant;

    // clang-tidy 14 takes the defaulted comparison's own 0 for a null pointer.
    auto operator<=>(const PictureRef&) const = default;  // NOLINT(modernize-use-nullptr)
    std::string Name() const { return variant.empty() ? part : part + "_" + variant; }
};

// A picture worn in a slot under an attachment name: the slot's own name, or "<slot>_<expression>" in a slot
// that changes with the expression.
struct WornPicture {
    std::string slot;
    std::string attachment;
    PictureRef picture;
};

// A named skin of a skeleton; its pictures share a texture page where they fit.
struct SkinPlan {
    std::string name;
    std::vector<WornPicture> pictures;
};

struct KitBone {
    std::string name;
    std::string parent;  // empty for the root
    double x = 0;        // in the frame, from its top-left
    double y = 0;
};

struct KitSlot {
    std::string name;
    std::string bone;
    bool expression = false;
    bool hidden = false;  // empty in the setup pose: only an animation shows it
};

// Slot name to picture pattern, in the order written.
using Wear = std::vector<std::pair<std::string, std::string>>;
// The words that fill a pattern's braces.
using Words = std::map<std::string, std::string>;

struct Kit {
    std::filesystem::path file;   // looks/kit.json
    std::filesystem::path parts;  // art/characters
    double width = 0;
    double height = 0;
    double scale = 1;
    int pageSize = 2048;
    std::array<double, 3> portrait{};  // left, top and side of the square a portrait shows
    std::array<double, 3> face{};      // and a villa-map face
    std::vector<KitBone> bones;
    std::vector<KitSlot> slots;
    std::vector<std::string> expressions;
    std::vector<std::string> outfits;
    Wear normal;
    Wear outfit;
    std::map<std::string, Wear> overlays;

    const KitSlot* FindSlot(const std::string& name) const;
    const KitBone* FindBone(const std::string& name) const;
    // The attachment a slot shows in the setup pose: its own name, or its idle expression's; empty for a hidden
    // slot.
    std::string SetupAttachment(const KitSlot& slot) const;
};

struct CastOutfit {
    Words words;  // replacing the member's own
    Wear wear;    // adding to the kit's outfit pictures or replacing them by slot
};

struct CastMember {
    std::string key;
    Words words;
    Wear wear;  // adding to the kit's body pictures or replacing them by slot
    std::map<std::string, CastOutfit> outfits;
};

struct Cast {
    std::filesystem::path file;
    bool layered = false;  // the book's avatars are layered pictures rather than skeletons
    std::string mapBook;   // the book whose villa-map faces the book's map shows, when not its own
    std::vector<CastMember> members;
};

// How an option's wardrobe icon is drawn beyond the option's own pictures.
struct IconLook {
    Wear wear;  // what it shows, when the option itself draws nothing (an eye shape)
    Wear back;  // drawn faintly behind, to place a small piece (the head behind an earring); not cropped to
    std::array<double, 3> frame{};  // left, top and side of a fixed square, for a piece worn in pairs; 0 crops
    bool eachBody = false;          // the bodies wear different garments under the id: show each, side by side
};

struct PlayerOption {
    std::string skin;  // the skin's name pattern
    std::string icon;  // the pattern of its wardrobe icon's name ("hair.{hair}"); empty for none
    IconLook iconLook;
    // Each word's values: key (in the skin's name) and value (in the pictures).
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> words;
    Wear wear;
};

struct Catalogue {
    std::filesystem::path file;
    // The body choices' ids, which the wardrobe stores ("0" the first), and the word each is drawn under in the
    // kit's pictures ("body_1").
    std::vector<std::string> bodies;
    std::map<std::string, std::string> bodyDrawings;
    std::vector<PlayerOption> options;
    // Wardrobe icons drawn as a round swatch of colour: icon name ("tint.brown") to colour.
    std::vector<std::pair<std::string, std::string>> swatches;
};

// A part skin of the player with the name of its wardrobe icon, empty when it has none.
struct PlayerSkin {
    SkinPlan skin;
    std::string icon;
    std::vector<WornPicture> iconPictures;  // the skin's own pictures unless the option says otherwise
    std::vector<WornPicture> iconBack;
    std::array<double, 3> iconFrame{};
    bool iconEachBody = false;
};

// The part skin that the player's skeleton wears for an item of a wardrobe section, by the names the player avatar
// gives its parts: "<section>/<section><id>" for most ("daywear", "2" is "daywear/daywear2"), "earring/earring2"
// for earrings, "shoes/footwear1", "tattoos/tattooarm1", and "<kind>/<kind><n>" for an id "<kind>.<n>". Empty for
// the sections whose choice colours or shapes the others (skin, body, tint).
std::string ItemSkin(std::string_view section, const std::string& id);
// The wardrobe section of an item's part skin: "earring/earring2" is of earrings, "shoes/footwear1" of shoes.
std::string ItemSection(const std::string& skin);

// Each throws a ContentError at the line of the first fault.
Kit ReadKit(const std::filesystem::path& file, const std::filesystem::path& parts);
Cast ReadCast(const std::filesystem::path& file, const Kit& kit);
Catalogue ReadCatalogue(const std::filesystem::path& file, const Kit& kit);

// The pattern with its words filled in; a word it lacks is a fault of the description.
std::string FillPattern(const std::string& pattern, const Words& words, const std::filesystem::path& file);

// The skins of a cast member: "normal", one per outfit kind of the kit, and "overlay/<name>" for each overlay.
std::vector<SkinPlan> CastSkins(const Kit& kit, const Cast& cast, const CastMember& member);
// The part skins of the player's skeleton of one body.
std::vector<PlayerSkin> PlayerSkins(const Kit& kit, const Catalogue& catalogue, const std::string& body);

// The look of a player who has chosen nothing yet: the first option of each part of the body and face, dressed for
// the day.
std::vector<const PlayerSkin*> FirstLook(const std::vector<PlayerSkin>& skins);

// The SVG of a picture, recoloured; throws a ContentError when the part or its variant is missing.
std::string PictureSvg(const Kit& kit, const PictureRef& picture);
// The pictures' drawings without their root elements, back to front, for composing them in one SVG of the
// kit's frame.
std::string StackedSvg(const Kit& kit, const std::vector<PictureRef>& pictures);
// The files a picture is made from: its SVG and its colour table when it has one.
std::vector<std::filesystem::path> PictureInputs(const Kit& kit, const PictureRef& picture);

// The pictures a figure shows back to front: those of its skins, in the kit's slot order, a later skin's
// replacing an earlier one's in the same slot, and in expression slots the given expression.
std::vector<PictureRef> Stack(const Kit& kit, const std::vector<const SkinPlan*>& skins, const std::string& expression);

}  // namespace content
