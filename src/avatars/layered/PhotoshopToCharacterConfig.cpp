/*
 * Maps the import tool's settings to and from JSON and picks the layer settings for a picture
 * name. Each nested record has one Map that names its members, and the top-level Map passes the
 * nested records on, so reading and writing share the same member list.
 */
#include "avatars/layered/PhotoshopToCharacterConfig.h"

#include "base/JsonFields.h"
#include "base/Text.h"

namespace core {

namespace {

// A 2D vector as the import tool writes it: {"x": 1, "y": 1}.
struct VectorRecord {
    float x = 0;
    float y = 0;
    void Map(base::JsonFields& fields) { fields("x", x)("y", y); }
};

}  // namespace

void PhotoshopToCharacterConfig::LayerConfig::Map(base::JsonFields& fields) {
    fields("Tag", Tag)("Order", Order);
}

void PhotoshopToCharacterConfig::HideLayer::Map(base::JsonFields& fields) {
    fields("Dress", Dress)("HideProps", HideProps);
}

void PhotoshopToCharacterConfig::PropData::Map(base::JsonFields& fields) {
    // The quoted names are the file format: renaming a C++ member is harmless, but changing a
    // string here means existing files no longer match.
    fields("Tag", Tag)("ClosetSection", ClosetSection);
}

void PhotoshopToCharacterConfig::BodyPair::Map(base::JsonFields& fields) {
    fields("Label", Label)("Skin", Skin);
}

void PhotoshopToCharacterConfig::ExpressionPair::Map(base::JsonFields& fields) {
    fields("Label", Label)("AvatarExpresion", AvatarExpresion);
}

void PhotoshopToCharacterConfig::OutfitData::Map(base::JsonFields& fields) {
    fields("Props", Props)("Dress", Dress);
}

void PhotoshopToCharacterConfig::BodyData::Map(base::JsonFields& fields) {
    fields("Props", Props)("Skin", Skin)("BodyType", BodyType);
}

void PhotoshopToCharacterConfig::ExpressionData::Map(base::JsonFields& fields) {
    fields("Label", Label)("ExpressionProps", ExpressionProps)(
        "ExpressionPropsWithoutSkintone", ExpressionPropsWithoutSkintone)("Expressions", Expressions);
}

void PhotoshopToCharacterConfig::CharacterStructure::Map(base::JsonFields& fields) {
    fields("OutfitData", OutfitData)("ExpressionData", ExpressionData)("BodyData", BodyData);
}

void PhotoshopToCharacterConfig::Map(base::JsonFields& fields) {
    // The engine's vector goes through a VectorRecord, which has a Map. It is filled beforehand so
    // that writing puts out the current scale, and copied back afterwards so that reading reaches
    // the member.
    VectorRecord scale{CharacterDefaultScale.x, CharacterDefaultScale.y};
    // "DefautLayerConfig" is the spelling used in the JSON and has to stay like this.
    fields("CharacterPath", CharacterPath)("AvatarPath", AvatarPath)("BookName", BookName)("PlayerName", PlayerName)(
        "CharacterDefaultScale", scale)("DefautLayerConfig", DefautLayerConfig)("LayerConfigs", LayerConfigs)(
        "HideLayers", HideLayers)("CharacterStructure", CharacterStructure);
    CharacterDefaultScale = {scale.x, scale.y};
}

// The last matching entry wins, so a specific tag belongs after a general one. With the tags
// "hair" and then "hair_back", the name "hair_back_1" contains both and gets the settings of
// "hair_back"; in the reverse order it would get those of "hair". A name that contains no tag gets
// the default.
PhotoshopToCharacterConfig::LayerConfig PhotoshopToCharacterConfig::GetLayerConfig(std::string_view elementName) const {
    LayerConfig found = DefautLayerConfig;
    for (const LayerConfig& config : LayerConfigs) {
        if (base::Contains(elementName, config.Tag)) {
            found = config;
        }
    }
    return found;
}

std::optional<PhotoshopToCharacterConfig> PhotoshopToCharacterConfig::FromJson(std::string_view text) {
    return base::ParseJsonAs<PhotoshopToCharacterConfig>(text, "the character configuration");
}

std::optional<PhotoshopToCharacterConfig> PhotoshopToCharacterConfig::FromJson(const base::Json& json) {
    // Anything but an object is refused here without a log entry, so the caller has to report it.
    if (!json.IsObject()) {
        return std::nullopt;
    }
    return base::FromJson<PhotoshopToCharacterConfig>(json);
}

base::Json PhotoshopToCharacterConfig::ToJson() const {
    return base::ToJson(*this);
}

}  // namespace core
