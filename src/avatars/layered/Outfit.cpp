/*
 * Passes each request for an outfit on to its layers in order and gathers what they answer. The
 * outfit has no section or item number of its own; both come from its first layer. Update sorts
 * the layers by name, so it can change which one is first, and with it what Section, Index and
 * ExistOutfit answer.
 */
#include "avatars/layered/Outfit.h"

#include "avatars/layered/CharacterUtils.h"
#include "avatars/layered/LayerSorting.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

ClosetSection Outfit::Section() const {
    return _layers.empty() ? ClosetSection::unknown : _layers.front().Section();
}

int Outfit::Index() const {
    return _layers.empty() ? 0 : _layers.front().Index();
}

void Outfit::EnableOutfit() {
    for (Layer& layer : _layers) {
        layer.EnableLayer();
    }
}

void Outfit::DisableOutfit() {
    for (Layer& layer : _layers) {
        layer.DisableLayer();
    }
}

bool Outfit::ExistOutfit(ClosetSection closetSection, int closetIndex) const {
    // An outfit without layers counts as item 0 of the unknown section and matches only that pair.
    return Section() == closetSection && Index() == closetIndex;
}

SpriteList Outfit::EnableIndividualOutfit(ClosetSection closetSection, int closetIndex, std::string_view bodyType) {
    SpriteList loaded;
    for (Layer& layer : _layers) {
        SpriteList shown = layer.EnableIndividualLayer(closetSection, closetIndex, bodyType);
        // The records stay in layer order and, within a layer, in record order.
        loaded.insert(loaded.end(), shown.begin(), shown.end());
    }
    return loaded;
}

bool Outfit::EnableOverlay(std::string_view key) {
    for (Layer& layer : _layers) {
        // The first layer with a matching picture ends the search, so later layers are not
        // touched.
        if (layer.EnableOverlay(key)) {
            return true;
        }
    }
    return false;
}

void Outfit::AddImage(std::string_view layerName, std::string_view imageName, std::string_view imagePath,
                      engine::Vec2 position, engine::Object& parent, std::string_view folder,
                      const PhotoshopToCharacterConfig& config) {
    const SpriteDataPtr held =
        CharacterUtils::AddToLayers(_layers, layerName, imageName, imagePath, position, parent, folder, config);
    if (held && held->Image) {
        // A picture held already is moved the way CreateRectTransform places a new one, by local
        // position with z at 0.
        held->Image->GetTransform().SetLocalPosition({position.x, position.y, 0});
    }
}

void Outfit::Update(const PhotoshopToCharacterConfig& config) {
    // Sorting has to follow the layers' own updates, because those can shorten the names it sorts
    // by.
    UpdateAndSort(_layers, config);
}

}  // namespace core
