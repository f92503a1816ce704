// The configuration a layered character is cut by, authored with its artwork: the draw rank of each kind of
// piece, the tag tables that sort pictures into skin tones, expressions, outfits and wardrobe sections, and the
// hide rules that push pieces behind an outfit. The import reads the ranks and tags; at run time a character
// reads only the hide rules and the outfit sets. It is read from JSON by field name and never changed once read.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarExpresion.h"
#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"

namespace base {
class Json;
class JsonFields;
}  // namespace base

namespace core {

struct PhotoshopToCharacterConfig {
    struct LayerConfig {
        std::string Tag;
        int Order = 0;
        void Map(base::JsonFields& fields);
    };

    // The item that triggers a rule and the items it pushes behind the trigger, each "section.number".
    struct HideLayer {
        std::string Dress;
        std::vector<std::string> HideProps;
        void Map(base::JsonFields& fields);
    };

    struct PropData {
        std::string Tag;
        core::ClosetSection ClosetSection = core::ClosetSection::unknown;
        void Map(base::JsonFields& fields);
    };

    // A path label and what it stands for: a skin-tone name, or a body-type number as text.
    struct BodyPair {
        std::string Label;
        std::string Skin;
        void Map(base::JsonFields& fields);
    };

    struct ExpressionPair {
        std::string Label;
        core::AvatarExpresion AvatarExpresion = core::AvatarExpresion::NONE;
        void Map(base::JsonFields& fields);
    };

    struct OutfitData {
        std::vector<PropData> Props;
        // The outfit sets, in the order a missing one falls back through.
        std::vector<PropData> Dress;
        void Map(base::JsonFields& fields);
    };

    struct BodyData {
        std::vector<PropData> Props;
        std::vector<BodyPair> Skin;
        std::vector<BodyPair> BodyType;
        void Map(base::JsonFields& fields);
    };

    struct ExpressionData {
        // The path label of face artwork.
        std::string Label;
        std::vector<PropData> ExpressionProps;
        std::vector<PropData> ExpressionPropsWithoutSkintone;
        std::vector<ExpressionPair> Expressions;
        void Map(base::JsonFields& fields);
    };

    struct CharacterStructure {
        core::PhotoshopToCharacterConfig::OutfitData OutfitData;
        core::PhotoshopToCharacterConfig::ExpressionData ExpressionData;
        core::PhotoshopToCharacterConfig::BodyData BodyData;
        void Map(base::JsonFields& fields);
    };

    // Settings of the import tool; nothing in the game reads them.
    std::string CharacterPath;
    std::string AvatarPath;
    std::string BookName;
    std::string PlayerName;
    engine::Vec2 CharacterDefaultScale{1, 1};

    LayerConfig DefautLayerConfig;
    std::vector<LayerConfig> LayerConfigs;
    std::vector<HideLayer> HideLayers;
    core::PhotoshopToCharacterConfig::CharacterStructure CharacterStructure;

    void Map(base::JsonFields& fields);

    // The default rank, replaced by every entry whose tag the name contains; the last such entry wins.
    LayerConfig GetLayerConfig(std::string_view elementName) const;

    // Nothing when the text is not a JSON object.
    static std::optional<PhotoshopToCharacterConfig> FromJson(std::string_view text);
    static std::optional<PhotoshopToCharacterConfig> FromJson(const base::Json& json);
    base::Json ToJson() const;
};

using CharacterConfigPtr = std::shared_ptr<const PhotoshopToCharacterConfig>;

}  // namespace core
