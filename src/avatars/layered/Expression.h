// One face expression of a layered character: the layers of its face parts, each part in every item the
// wardrobe offers, and the lips in every lipstick and mouth shape.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "avatars/layered/Layer.h"

namespace core {

class Expression {
public:
    // The lower-case name of an expression ("idle", "happy"), or "" for artwork the import found none for.
    std::string _name;
    std::vector<Layer> _layers;

    // Shows, for each face part, the item the player chose, and the lips in the chosen lipstick and mouth shape.
    void EnableExpression();
    void DisableExpression();
    const std::vector<Layer>& GetAllLayers() const { return _layers; }
    std::vector<Layer>& GetAllLayers() { return _layers; }

    // Import: a picture into the layer of that name; a picture it holds already only moves.
    void AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                  engine::Vec2 position, engine::Object& parent, std::string_view folder,
                  const PhotoshopToCharacterConfig& config);
    void SetLayers(std::vector<Layer> layers) { _layers = std::move(layers); }
    // Import: every layer updated, then the layers sorted by name.
    void Update(const PhotoshopToCharacterConfig& config);
};

}  // namespace core
