// The parts that make up the player's look, and the name of the skeleton skin each part shows. The lower-case
// name of a part is also how a book's information names it (the parts an item hides) and how its part skins are
// named ("earring/earring2").
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Enum.h"

namespace core {

enum class SkinPartID {
    skin = 0,
    dress = 1,
    hair = 2,
    eyes = 3,
    nose = 4,
    iris = 5,
    mouth = 6,
    bracelet = 7,
    earring = 8,
    necklace = 9,
    shoes = 10,
    eyebrow = 12,
    anklet = 13,
    piercing = 14,
    tattooarm = 15,
    tattoolegs = 16,
    tattootorso = 17,
    swimwearprop = 20,
    partywearprop = 21,
    daywearprop = 22,
    sleepprop = 23,
    finaleprop = 24,
    promprop = 25,
    eveningwearprop = 26,
    // The last part's number, not a part of its own.
    NUM_PARTS = 26,
};

constexpr auto EnumNames(SkinPartID) {
    return std::to_array<base::EnumEntry<SkinPartID>>({
        {SkinPartID::skin, "skin"},
        {SkinPartID::dress, "dress"},
        {SkinPartID::hair, "hair"},
        {SkinPartID::eyes, "eyes"},
        {SkinPartID::nose, "nose"},
        {SkinPartID::iris, "iris"},
        {SkinPartID::mouth, "mouth"},
        {SkinPartID::bracelet, "bracelet"},
        {SkinPartID::earring, "earring"},
        {SkinPartID::necklace, "necklace"},
        {SkinPartID::shoes, "shoes"},
        {SkinPartID::eyebrow, "eyebrow"},
        {SkinPartID::anklet, "anklet"},
        {SkinPartID::piercing, "piercing"},
        {SkinPartID::tattooarm, "tattooarm"},
        {SkinPartID::tattoolegs, "tattoolegs"},
        {SkinPartID::tattootorso, "tattootorso"},
        {SkinPartID::swimwearprop, "swimwearprop"},
        {SkinPartID::partywearprop, "partywearprop"},
        {SkinPartID::daywearprop, "daywearprop"},
        {SkinPartID::sleepprop, "sleepprop"},
        {SkinPartID::finaleprop, "finaleprop"},
        {SkinPartID::promprop, "promprop"},
        {SkinPartID::eveningwearprop, "eveningwearprop"},
    });
}

// The part's lower-case name ("tattooarm").
inline std::string SkinPartName(SkinPartID part) {
    return base::EnumName(part);
}

// The skin name of each part; an empty name shows nothing.
class SkinParts {
public:
    // Nothing for a part never set.
    std::optional<std::string> Get(SkinPartID part) const;
    void Set(SkinPartID part, std::string item);
    // The name, or "" for a part never set.
    const std::string& NameOf(SkinPartID part) const;

    const std::map<SkinPartID, std::string>& Items() const { return item; }

private:
    std::map<SkinPartID, std::string> item;
};

}  // namespace core
