// One garment, hair style, prop, tattoo or overlay group of a layered character, as one skin of the artwork
// drew it. Its wardrobe section and item number are those of its first picture.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/Layer.h"

namespace core {

class Outfit {
public:
    // The artwork skin's name; a tinted one reads "<kind>_<tint>" ("hair_blonde").
    std::string _name;
    std::vector<Layer> _layers;

    // The first picture's section, or unknown for an outfit without pictures.
    core::ClosetSection Section() const;
    // The first picture's item number, or 0.
    int Index() const;

    void EnableOutfit();
    void DisableOutfit();
    bool ExistOutfit(core::ClosetSection closetSection, int closetIndex) const;
    // Shows one item of the section for a body type; the records loaded, layer by layer.
    SpriteList EnableIndividualOutfit(core::ClosetSection closetSection, int closetIndex, std::string_view bodyType);
    // Asks the layers in order for the overlay; whether one had it.
    bool EnableOverlay(std::string_view key);
    const std::vector<Layer>& GetLayers() const { return _layers; }
    std::vector<Layer>& GetLayers() { return _layers; }

    // Import: a picture into the layer of that name; a picture it holds already only moves.
    void AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                  engine::Vec2 position, engine::Object& parent, std::string_view folder,
                  const PhotoshopToCharacterConfig& config);
    void SetLayers(std::vector<Layer> layers) { _layers = std::move(layers); }
    // Import: every layer updated, then the layers sorted by name.
    void Update(const PhotoshopToCharacterConfig& config);
};

}  // namespace core
