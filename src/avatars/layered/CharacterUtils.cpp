/*
 * Builds the scene objects and layer records that hold a character's pictures. AddToLayers finds
 * or makes the named layer, and only when that layer lacks the picture does it create an object,
 * put an image on it and append a record that refers to the image. Objects and records therefore
 * grow in step.
 */
#include "avatars/layered/CharacterUtils.h"

#include "base/Text.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

engine::Object& CharacterUtils::CreateRectTransform(std::string_view objectName, engine::Vec2 position,
                                                    engine::Object& parent) {
    engine::Object& object = engine::Object::Create(std::string(objectName), &parent);
    engine::Transform& transform = object.GetTransform();
    // The size stays zero until Layer::LoadSprite sets it from the loaded sprite.
    transform.SetSizeDelta({0, 0});
    transform.SetLocalScale(1);
    transform.SetLocalPosition({position.x, position.y, 0});
    return object;
}

engine::ui::Image& CharacterUtils::CreateImage(std::string_view /*folder*/, std::string_view /*imageName*/,
                                               engine::Object& object) {
    return object.AddComponent<engine::ui::Image>();
}

SpriteDataPtr CharacterUtils::AddToLayers(std::vector<Layer>& layers, std::string_view layerName,
                                          std::string_view imageName, std::string_view imagePath, engine::Vec2 position,
                                          engine::Object& parent, std::string_view folder,
                                          const PhotoshopToCharacterConfig& config) {
    // Stored names are lower case, so a name with capitals always starts a layer of its own.
    auto layer =
        std::find_if(layers.begin(), layers.end(), [layerName](const Layer& l) { return l._name == layerName; });
    if (layer == layers.end()) {
        layers.push_back(Layer{base::ToLower(layerName), {}});
        // push_back may move the vector's storage and leave the old iterator unusable, so it is
        // taken again from the end.
        layer = std::prev(layers.end());
    }
    // This test comes before an object is created, so a repeated picture leaves no spare image
    // under the parent.
    if (SpriteDataPtr held = layer->FindImage(imageName)) {
        return held;
    }
    engine::Object& object = CreateRectTransform(imageName, position, parent);
    engine::ui::Image& image = CreateImage(folder, imageName, object);
    layer->AddImage(imageName, layerName, imagePath, image, config);
    return nullptr;
}

}  // namespace core
