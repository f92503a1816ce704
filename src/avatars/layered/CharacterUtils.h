// The small steps the import builds a layered character with: an image object under the character, and the
// placing of a picture into the named layer of a skin, an expression or an outfit.
#pragma once

#include <string_view>
#include <vector>

#include "avatars/layered/Layer.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace core {

class CharacterUtils {
public:
    // A new object of that name with an empty rectangle, under the parent at the local position, scale 1.
    static engine::Object& CreateRectTransform(std::string_view objectName, engine::Vec2 position,
                                               engine::Object& parent);
    // An image without a picture on the object; the folder and the name are not used.
    static engine::ui::Image& CreateImage(std::string_view folder, std::string_view imageName, engine::Object& object);

    // Puts a picture into the layer of that name, which is made (with a lower-case name) when none has exactly
    // that name, and gives it a new image under the parent. When the layer holds a picture of that name already
    // nothing is added and its record is answered, for the caller to place; null when the picture was added.
    static SpriteDataPtr AddToLayers(std::vector<Layer>& layers, std::string_view layerName, std::string_view imageName,
                                     std::string_view imagePath, engine::Vec2 position, engine::Object& parent,
                                     std::string_view folder, const PhotoshopToCharacterConfig& config);
};

}  // namespace core
