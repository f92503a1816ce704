// The shared, read-only description of a 2D skeleton: bones in a hierarchy with their setup transforms, slots that
// hold one picture each in a draw order, named skins of picture attachments cut from atlas pages, and keyframed
// animations. It is read from a JSON file whose pages lie beside it, unless the game serves them from elsewhere
// by the names of the atlas's materials ("atlas" names the atlas); many posed skeletons share one.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine::skeleton {

struct BoneData {
    std::string name;
    int parent = -1;  // an index into the bones, always below this bone's own
    Vec2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vec2 scale{1, 1};
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    Color color = WHITE;
};

// A picture: a region of an atlas page placed on its slot's bone by an offset, a rotation and a scale.
struct Attachment {
    std::string name;
    std::string page;
    PixelRect region;    // on the page, rows counted from the top
    PixelSize pageSize;  // for texture coordinates, as the data declares the page
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 size;  // in skeleton units; the region's size unless given
    Color color = WHITE;
    // The picture's corners in its bone's space: top-left, top-right, bottom-right, bottom-left.
    std::array<Vec2, 4> Corners() const;
};

struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, Attachment, std::less<>> attachments;  // by slot and attachment name
    const Attachment* Find(int slot, std::string_view attachmentName) const;
    // Copies in every attachment of another skin; one it has for the same slot and name replaces this skin's.
    void AddSkin(const Skin& other);
};

template <class T>
struct Key {
    float time = 0;
    T value{};
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Key<float>> rotate;    // degrees added to the setup rotation
    std::vector<Key<Vec2>> translate;  // added to the setup position
    std::vector<Key<Vec2>> scale;      // multiplying the setup scale
};

struct SlotTimeline {
    int slot = 0;
    std::vector<Key<std::string>> attachment;  // stepped; an empty name hides the slot
    std::vector<Key<Color>> color;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<Key<std::vector<int>>> drawOrder;  // stepped; slot indices back to front, empty for the setup order
};

class SkeletonData {
public:
    // Reads the JSON text of a skeleton; nothing, with the reason in error, when it is not one.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, std::string& error);
    // Reads the skeleton at a logical path of the mounted content (its ".json" file); nothing, with the reason in
    // error, when there is none or it is not one.
    static std::shared_ptr<const SkeletonData> Read(std::string_view logical, std::string& error);

    // The name of the atlas the pages belong to ("hero_Atlas"); empty when the file names none.
    std::string atlas;
    // Seconds an animation state mixes between two animations when nothing else says ("defaultMix").
    float defaultMix = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
    // The most page pixels any attachment shows per unit of its size: how fine the pages are. 0 with no attachment.
    float texelsPerUnit = 0;

    // The prefix that names the atlas's materials: the atlas name, less "Atlas" when it ends with "_Atlas", so that
    // "hero_Atlas" gives "hero_".
    std::string AtlasBaseName() const;

    int FindBone(std::string_view name) const;  // -1 when none
    int FindSlot(std::string_view name) const;
    // The first skin of that exact name, else the first whose name differs only in letter case; null when none.
    const Skin* FindSkin(std::string_view name) const;
    // The first skin whose name matches ignoring letter case (invariant Unicode folding); null when none.
    const Skin* FindSkinInsensitive(std::string_view name) const;
    // The same for a name handed over as a C string, which may be null: that is an argument error
    // (std::invalid_argument "skinName cannot be null.").
    const Skin* FindSkin(const char* name) const;
    const Skin* FindSkinInsensitive(const char* name) const;
    const Animation* FindAnimation(std::string_view name) const;
};

}  // namespace engine::skeleton
