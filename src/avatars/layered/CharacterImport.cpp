// The import's side of a layered character: pictures added one by one, the model finished and ordered, sections
// removed and copied out.
#include <algorithm>

#include "avatars/layered/ArtworkTags.h"
#include "avatars/layered/Character.h"
#include "avatars/layered/LayerSorting.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

// Matches the name exactly and appends an empty skin when none has it, so the pictures of one tone
// gather in one entry. The reference points into the vector and holds only until the next skin is
// added or removed; AddImage uses it at once.
Skin& SkinNamed(std::vector<Skin>& skins, std::string_view name) {
    auto found = std::find_if(skins.begin(), skins.end(), [name](const Skin& skin) { return skin._name == name; });
    if (found != skins.end()) {
        return *found;
    }
    skins.push_back(Skin{std::string(name), {}, {}});
    return skins.back();
}

// Works like SkinNamed, with the same limit on the returned reference: another push_back may move
// the outfits.
Outfit& OutfitNamed(std::vector<Outfit>& outfits, std::string_view name) {
    auto found =
        std::find_if(outfits.begin(), outfits.end(), [name](const Outfit& part) { return part._name == name; });
    if (found != outfits.end()) {
        return *found;
    }
    outfits.push_back(Outfit{std::string(name), {}});
    return outfits.back();
}

// Drops the layer's records of the section, destroying their images at once: they leave the character's
// children now, not at the end of the frame.
void DropSection(Layer& layer, ClosetSection section) {
    // The test also does the destroying. That works because erase_if asks it exactly once for each
    // record.
    std::erase_if(layer._spriteDatas, [section](const SpriteDataPtr& sprite) {
        if (sprite->ClosetSection != section) {
            return false;
        }
        // A record may have no image; it is still dropped from the layer.
        if (engine::ui::Image* image = sprite->Image.Get()) {
            engine::Object& object = image->GetObject();
            object.SetParent(nullptr);
            engine::Destroy(object);
        }
        return true;
    });
}

void DropSection(std::vector<Layer>& layers, ClosetSection section) {
    for (Layer& layer : layers) {
        DropSection(layer, section);
    }
    // Runs after the records are gone, so that a layer counts as empty by what is left in it.
    // RemoveClosetSection relies on this when it looks for skins, expressions and outfits without
    // layers.
    std::erase_if(layers, [](const Layer& layer) { return layer._spriteDatas.empty(); });
}

// Copies the list but not the records: both layers point at the same SpriteData, so a change made
// to a record through the copy also shows in the character.
Layer Restricted(const Layer& layer, ClosetSection section) {
    Layer copy{layer._name, {}};
    std::copy_if(layer._spriteDatas.begin(), layer._spriteDatas.end(), std::back_inserter(copy._spriteDatas),
                 [section](const SpriteDataPtr& sprite) { return sprite->ClosetSection == section; });
    return copy;
}

// Keeps a layer even when nothing in it matches, so the layer at place 2 of the result is the one
// at place 2 of the source.
std::vector<Layer> Restricted(const std::vector<Layer>& layers, ClosetSection section) {
    std::vector<Layer> copies;
    copies.reserve(layers.size());
    for (const Layer& layer : layers) copies.push_back(Restricted(layer, section));
    return copies;
}

}  // namespace

void Character::AddImage(std::string_view skinName, std::string_view layerName, std::string_view imageName,
                         std::string_view imagePath, engine::Vec2 position, std::string_view folder,
                         CharacterConfigPtr config) {
    // The stored model has to be in before the first addition. Read later, it would replace the
    // lists and lose the added picture.
    EnsureModel();
    if (config == nullptr) {
        base::Log::Error("Character " + GetObject().Name() + ": the picture " + std::string(imageName) +
                         " comes without a configuration");
        return;
    }
    // The configuration of the latest picture becomes that of the whole character. From here on
    // the parameter is empty, so the tags are read through _config.
    _config = std::move(config);
    const PhotoshopToCharacterConfig& tags = *_config;
    const auto& structure = tags.CharacterStructure;
    engine::Object& parent = GetObject();
    // The order of the tests decides where a path with several tags goes: an outfit tag wins over
    // the tone-free expression tag, and a path with neither falls through to the skins.
    if (ArtworkTags::HasTag(imagePath, structure.OutfitData.Props) ||
        ArtworkTags::HasTag(imagePath, structure.OutfitData.Dress)) {
        OutfitNamed(_outfits, skinName).AddImage(layerName, imageName, imagePath, position, parent, folder, tags);
    } else if (ArtworkTags::HasTag(imagePath, structure.ExpressionData.ExpressionPropsWithoutSkintone)) {
        ExpressionNamed(_expressions, ArtworkTags::ExpressionOfPath(imagePath, tags))
            .AddImage(layerName, imageName, imagePath, position, parent, folder, tags);
    } else {
        SkinNamed(_skins, ArtworkTags::SkinOfPath(imagePath, tags))
            .AddImage(layerName, imageName, imagePath, position, parent, folder, tags);
    }
}

// Uses the given configuration for this pass only and leaves _config as it is. It belongs before
// OrderLayers, which sorts by the Order values it finds in the records.
void Character::UpdateCharacter(const PhotoshopToCharacterConfig& config) {
    EnsureModel();
    UpdateAndSort(_skins, config);
    UpdateAndSort(_expressions, config);
    UpdateAndSort(_outfits, config);
}

// Moves each image to the end of the children in rising Order, so the last one moved is drawn on
// top. With orders 30, 10 and 20 the moves run 10, 20, 30, and the image of 30 ends up last.
// Children that no record names end up before all of these.
void Character::OrderLayers() {
    EnsureModel();
    SpriteList records;
    const auto collect = [&records](const std::vector<Layer>& layers) {
        for (const Layer& layer : layers)
            records.insert(records.end(), layer._spriteDatas.begin(), layer._spriteDatas.end());
    };
    // The order of collecting settles ties, because the sort is stable: at equal Order the bodies
    // of all skins come first, then the skins' faces, then tone-free expressions, then outfits. A
    // garment thus draws over a body of the same rank.
    for (const Skin& skin : _skins) collect(skin._body);
    for (const Skin& skin : _skins) {
        for (const Expression& expression : skin._expressions) collect(expression._layers);
    }
    for (const Expression& expression : _expressions) collect(expression._layers);
    for (const Outfit& outfit : _outfits) collect(outfit._layers);
    std::stable_sort(records.begin(), records.end(),
                     [](const SpriteDataPtr& a, const SpriteDataPtr& b) { return a->Order < b->Order; });
    for (const SpriteDataPtr& record : records) {
        if (engine::ui::Image* image = record->Image.Get()) {
            image->GetObject().SetAsLastSibling();
        }
    }
}

void Character::RemoveClosetSection(ClosetSection closetSection) {
    EnsureModel();
    for (Skin& skin : _skins) {
        DropSection(skin._body, closetSection);
        for (Expression& expression : skin._expressions) DropSection(expression._layers, closetSection);
    }
    for (Expression& expression : _expressions) DropSection(expression._layers, closetSection);
    for (Outfit& outfit : _outfits) DropSection(outfit._layers, closetSection);
    std::erase_if(_skins, [](const Skin& skin) { return skin._body.empty(); });
    // Emptiness is judged by the list of layers, so these checks must follow the DropSection
    // calls, which erase the layers left without records.
    std::erase_if(_expressions, [](const Expression& expression) { return expression._layers.empty(); });
    std::erase_if(_outfits, [](const Outfit& outfit) { return outfit._layers.empty(); });
}

// Being const, it does not read the model file and works on what is already there, so a call that
// runs EnsureModel has to come first. The copied layers share their records with the character.
std::vector<Skin> Character::GetSkins(ClosetSection closetSection) const {
    std::vector<Skin> copies;
    for (const Skin& skin : _skins) {
        Skin copy{skin._name, Restricted(skin._body, closetSection), {}};
        for (const Expression& expression : skin._expressions) {
            copy._expressions.push_back(Expression{expression._name, Restricted(expression._layers, closetSection)});
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

std::vector<Outfit> Character::GetOutfit(ClosetSection closetSection) const {
    std::vector<Outfit> copies;
    for (const Outfit& outfit : _outfits) {
        copies.push_back(Outfit{outfit._name, Restricted(outfit._layers, closetSection)});
    }
    return copies;
}

}  // namespace core
