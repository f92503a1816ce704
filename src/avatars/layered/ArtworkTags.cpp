/*
 * Reads names and paths by searching them for the tags and labels of the configuration's tables.
 * For skin, expression, body type and draw rank the first matching entry wins, so the order of the
 * configuration decides when several labels fit. The section is read differently, with later
 * tables overriding earlier ones. No state is kept between calls, and a text that matches nothing
 * gives a fixed answer such as an empty string or -1.
 */
#include "avatars/layered/ArtworkTags.h"

#include <algorithm>

#include "avatars/layered/WardrobeChoices.h"
#include "base/Log.h"
#include "base/Text.h"

namespace core::ArtworkTags {

namespace {

using Props = std::span<const PhotoshopToCharacterConfig::PropData>;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string DigitsOf(std::string_view text) {
    std::string digits;
    // Digits are joined from anywhere in the text: "hair_2_v3" gives "23", not "2".
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), IsDigit);
    return digits;
}

// The digits read as one number; 0 for none, and for a number too long for 32 bits.
int NumberOfDigits(std::string_view text) {
    return WardrobeChoices::NumberOf(DigitsOf(text));
}

const PhotoshopToCharacterConfig::PropData* FirstIgnoringCase(std::string_view path, Props props) {
    for (const auto& prop : props) {
        if (base::Contains(path, prop.Tag, base::Case::Ignore)) {
            return &prop;
        }
    }
    return nullptr;
}

}  // namespace

bool HasTag(std::string_view path, Props props) {
    return std::any_of(props.begin(), props.end(), [path](const auto& prop) { return base::Contains(path, prop.Tag); });
}

std::string SkinOfPath(std::string_view path, const PhotoshopToCharacterConfig& config) {
    const std::string lowerPath = base::ToLower(path);
    for (const auto& pair : config.CharacterStructure.BodyData.Skin) {
        if (base::Contains(lowerPath, "/" + base::ToLower(pair.Label) + "/")) {
            return pair.Skin;
        }
    }
    return {};
}

std::string ExpressionOfPath(std::string_view path, const PhotoshopToCharacterConfig& config) {
    for (const auto& pair : config.CharacterStructure.ExpressionData.Expressions) {
        if (base::Contains(path, pair.Label)) {
            // Character::SetExpression looks for the enum's name in lower case, so the name
            // returned here has the same form.
            return base::ToLower(base::EnumName(pair.AvatarExpresion));
        }
    }
    return {};
}

ClosetSection SectionOfPath(std::string_view path, const PhotoshopToCharacterConfig& config) {
    const auto& structure = config.CharacterStructure;
    ClosetSection section = ClosetSection::unknown;
    for (const Props props : {Props(structure.OutfitData.Props), Props(structure.OutfitData.Dress),
                              Props(structure.BodyData.Props), Props(structure.ExpressionData.ExpressionProps)}) {
        // The loop goes on after a match, so a path with tags from both Props and Dress of the
        // outfit data ends with the Dress section. Inside one table the first matching entry
        // counts.
        if (const auto* found = FirstIgnoringCase(path, props)) {
            section = found->ClosetSection;
        }
    }
    for (const auto& prop : structure.ExpressionData.ExpressionPropsWithoutSkintone) {
        if (base::Contains(path, prop.Tag, base::Case::Ignore)) {
            // In this table the last matching entry wins, since each match replaces the one
            // before.
            section = prop.ClosetSection;
        }
    }
    if (section != ClosetSection::unknown) {
        return section;
    }
    // The names table lists the sections in ascending order of their values.
    for (const auto& entry : EnumNames(ClosetSection{})) {
        if (base::Contains(path, entry.name, base::Case::Ignore)) {
            return entry.value;
        }
    }
    return ClosetSection::unknown;
}

int ItemNumber(std::string_view layerName, std::string_view name, ClosetSection section) {
    // The section's own digit, when a layer or picture name repeats it, would otherwise be joined
    // into the item number.
    if (!DigitsOf(ClosetSectionName(section)).empty()) {
        return 1;
    }
    const int number = NumberOfDigits(layerName);
    // A 0 counts as no number, so a layer named "hair_0" leaves the choice to the picture's name.
    return number != 0 ? number : NumberOfDigits(name);
}

int DrawRank(std::string_view name, const PhotoshopToCharacterConfig& config) {
    std::string plain(name);
    // "Hair12_back" is compared as "hair_back". The tags keep their digits, so a tag that holds
    // one never matches.
    std::erase_if(plain, IsDigit);
    const std::string lowerName = base::ToLower(plain);
    for (const auto& layer : config.LayerConfigs) {
        const std::string tag = base::ToLower(layer.Tag);
        if (base::Contains(lowerName, tag)) {
            base::Log::Info("Layer {0} set to {1} ({2})", plain, tag, layer.Order);
            return layer.Order;
        }
    }
    return 0;
}

int BodyTypeOfPath(std::string_view path, const PhotoshopToCharacterConfig& config) {
    for (const auto& pair : config.CharacterStructure.BodyData.BodyType) {
        if (base::Contains(path, pair.Label)) {
            return WardrobeChoices::NumberOf(pair.Skin);
        }
    }
    // The same value, as a number, that Character.cpp passes as text in EVERY_BODY_TYPE.
    return -1;
}

}  // namespace core::ArtworkTags
