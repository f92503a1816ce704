/*
 * Reads a skeleton from JSON into lists of bones, slots, skins and animations that refer to one
 * another by index, and finds their entries by name. Parse reads the sections in a fixed order,
 * since later ones resolve names against earlier ones: attachments need pages and slots, timelines
 * need bones and slots. The readers throw DataError at the first fault, and Parse turns it into an
 * error text and a null result, so half-read data is not handed out. Lookups return pointers or
 * indices into the lists, so the pointers last no longer than the data.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/Text.h"
#include "engine/assets/Assets.h"

namespace engine::skeleton {

namespace {

using base::Json;

// Thrown while reading, caught once in Parse: a malformed file stops at its first fault.
struct DataError {
    std::string message;
};

float Number(const Json& json, std::string_view key, float fallback) {
    return static_cast<float>(json.GetDouble(key, fallback));
}

// "rrggbbaa" or "rrggbb".
Color ParseColor(const Json& json, Color fallback) {
    // Anything but a string takes the fallback; only a string that cannot be read as a colour is a
    // fault.
    if (!json.IsString()) {
        return fallback;
    }
    const std::string& text = json.AsString();
    const std::optional<Color> color = HexColor(text);
    if (!color) {
        throw DataError{fmt::format("colour \"{}\" is not rrggbbaa", text)};
    }
    return *color;
}

// Turns a name into an index through find, which answers below zero for an unknown name. The kind
// of thing sought, in what, serves only the error text.
template <class Find>
int Index(std::string_view what, std::string_view name, Find find) {
    const int index = find(name);
    if (index < 0) {
        throw DataError{fmt::format("no {} \"{}\"", what, name)};
    }
    return index;
}

void ReadBones(const Json& json, SkeletonData& data) {
    for (const Json& item : json.Items()) {
        BoneData bone{.name = item.GetString("name"),
                      .position = {Number(item, "x", 0), Number(item, "y", 0)},
                      .rotation = Number(item, "rotation", 0),
                      .scale = {Number(item, "scaleX", 1), Number(item, "scaleY", 1)}};
        // Names must be unique because everything later refers to a bone by name, and FindBone
        // would only ever give the first of two.
        if (bone.name.empty() || data.FindBone(bone.name) >= 0) {
            throw DataError{fmt::format("bone {} has no name or a name already taken", data.bones.size())};
        }
        // The bone is not in the list yet, so its parent can only be an earlier one. That rules
        // out loops and self-parents, and lets Skeleton::UpdateWorld finish in a single pass. A
        // missing or null parent leaves the bone's parent index as constructed.
        if (const Json* parent = item.Find("parent"); parent != nullptr && !parent->IsNull()) {
            bone.parent = Index("parent bone", parent->AsString(), [&](auto n) { return data.FindBone(n); });
        }
        data.bones.push_back(std::move(bone));
    }
}

void ReadSlots(const Json& json, SkeletonData& data) {
    for (const Json& item : json.Items()) {
        SlotData slot{.name = item.GetString("name"),
                      .bone = Index("bone", item.GetString("bone"), [&](auto n) { return data.FindBone(n); }),
                      .attachment = item.GetString("attachment"),
                      .color = ParseColor(item["color"], WHITE)};
        if (slot.name.empty() || data.FindSlot(slot.name) >= 0) {
            throw DataError{fmt::format("slot {} has no name or a name already taken", data.slots.size())};
        }
        // The position in the file becomes the slot's index and its place in the setup draw order.
        // The attachment name is not checked, because the skins are read later; a name that no
        // worn skin has simply shows nothing.
        data.slots.push_back(std::move(slot));
    }
}

Attachment ReadAttachment(const std::string& name, const Json& item, const std::map<std::string, PixelSize>& pages) {
    Attachment attachment{.name = name, .page = item.GetString("page")};
    const auto page = pages.find(attachment.page);
    if (page == pages.end()) {
        throw DataError{fmt::format("attachment \"{}\" names no declared page", name)};
    }
    attachment.pageSize = page->second;
    const Json& region = item["region"];
    if (region.Size() != 4) {
        throw DataError{fmt::format("attachment \"{}\" needs a region [x, y, width, height]", name)};
    }
    attachment.region = {static_cast<int>(region[0].AsInt64()), static_cast<int>(region[1].AsInt64()),
                         static_cast<int>(region[2].AsInt64()), static_cast<int>(region[3].AsInt64())};
    const PixelRect& r = attachment.region;
    // A region may touch the page's edge but not cross it: on a page 1024 wide, x 1000 with width
    // 24 fits and width 25 does not.
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > page->second.width ||
        r.y + r.height > page->second.height) {
        throw DataError{fmt::format("attachment \"{}\" has a region outside its page", name)};
    }
    attachment.offset = {Number(item, "x", 0), Number(item, "y", 0)};
    attachment.rotation = Number(item, "rotation", 0);
    attachment.scale = {Number(item, "scaleX", 1), Number(item, "scaleY", 1)};
    // Without a width or height the picture is one unit per pixel of its region, so the region has
    // to be read first.
    attachment.size = {Number(item, "width", static_cast<float>(r.width)),
                       Number(item, "height", static_cast<float>(r.height))};
    attachment.color = ParseColor(item["color"], WHITE);
    return attachment;
}

void ReadSkins(const Json& json, const std::map<std::string, PixelSize>& pages, SkeletonData& data) {
    for (const Json& item : json.Items()) {
        Skin skin{.name = item.GetString("name")};
        // The file groups attachments by slot name, while the skin stores them under slot index
        // and name together, so two slots can use the same name for different pictures.
        for (const auto& [slotName, entries] : item["attachments"].Members()) {
            const int slot = Index("slot", slotName, [&](auto n) { return data.FindSlot(n); });
            for (const auto& [name, attachment] : entries.Members()) {
                const Attachment& read = skin.attachments[{slot, name}] = ReadAttachment(name, attachment, pages);
                // Keeps the highest pixel density, across or down, over the attachments of all
                // skins: a region of 200 by 100 drawn at 100 by 100 gives 2 and 1, so 2 counts.
                // The attachment's own scale is left out, and a size that is not positive is
                // skipped because it cannot be divided by.
                if (read.size.x > 0 && read.size.y > 0) {
                    data.texelsPerUnit =
                        std::max({data.texelsPerUnit, static_cast<float>(read.region.width) / read.size.x,
                                  static_cast<float>(read.region.height) / read.size.y});
                }
            }
        }
        data.skins.push_back(std::move(skin));
    }
}

// Keys in time order; the animation lasts until its last key.
template <class T, class Read>
std::vector<Key<T>> ReadKeys(const Json& json, float& duration, Read read) {
    std::vector<Key<T>> keys;
    for (const Json& item : json.Items()) {
        Key<T> key{.time = Number(item, "time", 0), .value = read(item)};
        // Equal times are accepted: 0, 0.5, 0.5, 1 passes, while 0.5 followed by 0.4 is a fault.
        if (key.time < 0 || (!keys.empty() && key.time < keys.back().time)) {
            throw DataError{"keys must run forward in time from zero"};
        }
        // duration belongs to the whole animation and is shared by its timelines, so the longest
        // one decides: a rotation ending at 1.2 and a colour ending at 2 give 2.
        duration = std::max(duration, key.time);
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<int> ReadDrawOrder(const Json& item, const SkeletonData& data) {
    std::vector<int> order;
    for (const Json& name : item["order"].Items()) {
        order.push_back(Index("slot", name.AsString(), [&](auto n) { return data.FindSlot(n); }));
    }
    // Sorting a copy brings repeats side by side while order keeps the file's sequence.
    std::vector<int> sorted = order;
    std::ranges::sort(sorted);
    const bool permutation = std::ranges::adjacent_find(sorted) == sorted.end();
    // Index has already refused unknown names, so no repeats and the right count mean that every
    // slot is there. With three slots, 2 0 1 passes, but 2 0 0 and 2 0 do not. An empty order is
    // let through as it is.
    if (!order.empty() && (!permutation || order.size() != data.slots.size())) {
        throw DataError{"a draw order must name every slot once"};
    }
    return order;
}

Animation ReadAnimation(const std::string& name, const Json& json, const SkeletonData& data) {
    Animation animation{.name = name};
    float& duration = animation.duration;
    // Builds a key reader with its own fallback, captured by value because the parameter is gone
    // by the time the reader runs. A scale key that gives only y thus keeps x at 1 rather than 0.
    const auto vec2 = [](float fallback) {
        return [fallback](const Json& key) { return Vec2{Number(key, "x", fallback), Number(key, "y", fallback)}; };
    };
    for (const auto& [boneName, timelines] : json["bones"].Members()) {
        BoneTimeline timeline{.bone = Index("bone", boneName, [&](auto n) { return data.FindBone(n); })};
        timeline.rotate =
            ReadKeys<float>(timelines["rotate"], duration, [](const Json& k) { return Number(k, "value", 0); });
        timeline.translate = ReadKeys<Vec2>(timelines["translate"], duration, vec2(0));
        timeline.scale = ReadKeys<Vec2>(timelines["scale"], duration, vec2(1));
        animation.bones.push_back(std::move(timeline));
    }
    for (const auto& [slotName, timelines] : json["slots"].Members()) {
        SlotTimeline timeline{.slot = Index("slot", slotName, [&](auto n) { return data.FindSlot(n); })};
        // The names are kept as text and not checked against the skins, since which picture a name
        // stands for depends on the skins worn at the time.
        timeline.attachment =
            ReadKeys<std::string>(timelines["attachment"], duration, [](const Json& k) { return k.GetString("name"); });
        timeline.color =
            ReadKeys<Color>(timelines["color"], duration, [](const Json& k) { return ParseColor(k["color"], WHITE); });
        animation.slots.push_back(std::move(timeline));
    }
    // Read through the same ReadKeys, so draw order keys also have to run forward and can lengthen
    // the animation.
    animation.drawOrder =
        ReadKeys<std::vector<int>>(json["drawOrder"], duration, [&](const Json& k) { return ReadDrawOrder(k, data); });
    return animation;
}

std::map<std::string, PixelSize> ReadPages(const Json& json) {
    std::map<std::string, PixelSize> pages;
    for (const Json& item : json.Items()) {
        const PixelSize size{item.GetInt("width"), item.GetInt("height")};
        if (size.width <= 0 || size.height <= 0 || item.GetString("name").empty()) {
            throw DataError{"a page needs a name, a width and a height"};
        }
        // A page name declared twice keeps the later size.
        pages[item.GetString("name")] = size;
    }
    return pages;
}

// Guards the overloads that take a C string, since building a string view from a null pointer is
// undefined. It throws a standard exception rather than DataError because the fault lies with the
// caller, not with a file. The view returned still points at the caller's text.
std::string_view CheckedSkinName(const char* name) {
    if (name == nullptr) {
        throw std::invalid_argument("skinName cannot be null.");
    }
    return name;
}

}  // namespace

std::array<Vec2, 4> Attachment::Corners() const {
    // The corners start out centred on the origin, so scale and rotation act about the picture's
    // middle before the offset moves it. A size of 100 by 50 starts from (-50, 25) and goes round
    // through (50, 25) and (50, -25) to (-50, -25).
    const Affine place = Affine::Translation(offset) * Affine::Rotation(rotation) * Affine::Scaling(scale);
    const float halfWidth = size.x / 2;
    const float halfHeight = size.y / 2;
    return {place.Apply({-halfWidth, halfHeight}), place.Apply({halfWidth, halfHeight}),
            place.Apply({halfWidth, -halfHeight}), place.Apply({-halfWidth, -halfHeight})};
}

const Attachment* Skin::Find(int slot, std::string_view attachmentName) const {
    // The key owns its string, so each lookup copies the name. The pointer returned refers to the
    // skin's own entry and must not outlive it.
    const auto found = attachments.find(std::pair{slot, std::string(attachmentName)});
    return found != attachments.end() ? &found->second : nullptr;
}

void Skin::AddSkin(const Skin& other) {
    for (const auto& [key, attachment] : other.attachments) {
        // The other skin wins where both have the same slot and name. Attachments are copied, so
        // the other skin need not live on.
        attachments.insert_or_assign(key, attachment);
    }
}

std::shared_ptr<const SkeletonData> SkeletonData::Read(std::string_view logical, std::string& error) {
    const Assets* assets = Assets::CurrentOrNull();
    const auto text = assets != nullptr ? assets->ReadText(logical) : std::nullopt;
    if (!text) {
        error = "no such file";
        return nullptr;
    }
    return Parse(*text, error);
}

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, std::string& error) {
    base::JsonError jsonError;
    const std::optional<Json> root = Json::TryParse(json, &jsonError);
    if (!root || !root->IsObject()) {
        // Tells text that is not JSON, reported with the parser's message, from valid JSON whose
        // top level is something else, such as a list.
        error = root ? "a skeleton is a JSON object" : jsonError.ToString();
        return nullptr;
    }
    // Writable only while it is being read; the caller receives it as const, so several skeletons
    // can share it.
    auto data = std::make_shared<SkeletonData>();
    try {
        data->atlas = root->GetString("atlas");
        data->defaultMix = static_cast<float>(root->GetDouble("defaultMix"));
        const std::map<std::string, PixelSize> pages = ReadPages((*root)["pages"]);
        ReadBones((*root)["bones"], *data);
        if (data->bones.empty()) {
            throw DataError{"a skeleton needs at least one bone"};
        }
        ReadSlots((*root)["slots"], *data);
        ReadSkins((*root)["skins"], pages, *data);
        // Last, because timelines need bone and slot indices and a draw order is checked against
        // the final number of slots.
        for (const auto& [name, animation] : (*root)["animations"].Members()) {
            data->animations.push_back(ReadAnimation(name, animation, *data));
        }
    } catch (const DataError& fault) {
        error = fault.message;
        return nullptr;
    }
    return data;
}

int SkeletonData::FindBone(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &BoneData::name);
    // The -1 for an unknown name is what Index turns into a fault.
    return found != bones.end() ? static_cast<int>(found - bones.begin()) : -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    const auto found = std::ranges::find(slots, name, &SlotData::name);
    return found != slots.end() ? static_cast<int>(found - slots.begin()) : -1;
}

std::string SkeletonData::AtlasBaseName() const {
    // The cut is one character shorter than the suffix: "hero_Atlas" has 10 characters and loses
    // 5, which leaves "hero_". A name without the suffix comes back whole.
    constexpr std::string_view ATLAS_SUFFIX = "_Atlas";
    // The "_" stays: the materials are named "hero_" + page.
    return atlas.ends_with(ATLAS_SUFFIX) ? atlas.substr(0, atlas.size() - (ATLAS_SUFFIX.size() - 1)) : atlas;
}

const Skin* SkeletonData::FindSkin(const char* name) const {
    return FindSkin(CheckedSkinName(name));
}

const Skin* SkeletonData::FindSkinInsensitive(const char* name) const {
    return FindSkinInsensitive(CheckedSkinName(name));
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    // An exact match goes first so that skins differing only in case can be told apart: with
    // "Hero" before "hero", asking for "hero" finds the second, while "HERO" falls back to the
    // first.
    const auto exact = std::ranges::find(skins, name, &Skin::name);
    return exact != skins.end() ? &*exact : FindSkinInsensitive(name);
}

const Skin* SkeletonData::FindSkinInsensitive(std::string_view name) const {
    const auto found =
        std::ranges::find_if(skins, [name](const Skin& s) { return base::EqualsIgnoreCase(s.name, name); });
    return found != skins.end() ? &*found : nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    // Case matters here, unlike for skins, and an unknown name gives null.
    const auto found = std::ranges::find(animations, name, &Animation::name);
    return found != animations.end() ? &*found : nullptr;
}

}  // namespace engine::skeleton
