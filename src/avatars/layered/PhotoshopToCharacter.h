// Layered artwork as the artist exports it: a skeleton description in the same JSON form the skeleton runtime
// reads, of which the import uses only the names, positions and sizes of the flat pictures. Its members carry
// the JSON member names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Maps.h"

namespace base {
class JsonFields;
}

namespace core {

struct PhotoshopToCharacter {
    struct Skeleton {
        // The folder of the exported pictures.
        std::string images;
        void Map(base::JsonFields& fields);
    };

    // One layer of the artwork.
    struct Slot {
        std::string name;
        std::string bone;
        // The picture shown by default.
        std::string attachment;
        void Map(base::JsonFields& fields);
    };

    struct SkinElement {
        // The picture's path, when it differs from the attachment's name.
        std::string name;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        void Map(base::JsonFields& fields);
    };

    using Attachments = base::OrderedMap<std::string, SkinElement>;
    using SlotAttachments = base::OrderedMap<std::string, Attachments>;

    core::PhotoshopToCharacter::Skeleton skeleton;
    std::vector<Slot> slots;
    // Skin name to slot name to attachment name to picture, in the file's order.
    base::OrderedMap<std::string, SlotAttachments> skins;

    void Map(base::JsonFields& fields);

    // The first picture listed under the skin and slot; null when there is none.
    const SkinElement* GetSkinElement(std::string_view skin, std::string_view slot) const;

    // Nothing, with the error logged, when the text is not a JSON object. The skins may also come as the skeleton
    // runtime lists them: an array of {"name", "attachments"}.
    static std::optional<PhotoshopToCharacter> FromJson(std::string_view text);
};

}  // namespace core
