// The wardrobe's sections. The lower-case name of a section is its text key everywhere: option lists, dot keys,
// profile keys and the tables of a book's information.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/Enum.h"

namespace core {

// Numbers the wardrobe sections and pairs each number with its text name, so code can hold a
// section as an enum value and write it out as a lower-case key. EnumNames builds the table from
// number to name, and ClosetSectionName hands a section to base::EnumName to get its text. A new
// section needs both an enumerator and a row in the table, since nothing here ties the two lists
// together.
enum class ClosetSection {
    hair = 0,
    eyes = 1,
    eyebrow = 2,
    nose = 3,
    mouth = 4,
    skin = 5,
    tint = 6,
    iris = 7,
    lipstick = 8,
    earrings = 9,
    necklace = 10,
    bracelet = 11,
    anklet = 12,
    shoes = 13,
    // The numbers are explicit and have gaps: 14 is not used, so shoes is 13 and swimwear 15.
    swimwear = 15,
    partywear = 16,
    daywear = 17,
    sleep = 18,
    finale = 19,
    promwear = 20,
    heartrate = 21,
    eveningwear = 22,
    piercing = 50,
    tattooarm = 51,
    tattoolegs = 52,
    tattootorso = 53,
    body = 110,
    // A garment's prop section is the garment's number plus 100: swimwear 15 gives 115 and
    // eveningwear 22 gives 122. Body, at 110, is no such pair, as 10 is the necklace.
    swimwearprop = 115,
    partywearprop = 116,
    daywearprop = 117,
    sleepprop = 118,
    finaleprop = 119,
    // Pairs with promwear (20 + 100), yet its text key is "promprop", so a prop's name can't be
    // formed by adding "prop" to the garment's name.
    promprop = 120,
    heartrateprop = 121,
    eveningwearprop = 122,
    heartrate2 = 220,
    event1 = 221,
    event2 = 222,
    event3 = 223,
    event4 = 224,
    event5 = 225,
    nude = 500,
    wet = 501,
    overlay = 777,
    unknown = 999,
};

// Constexpr, with the enum value as an unnamed parameter that serves only to pick this overload by
// type. The names are spelled out here because they are stored and compared as text: renaming one
// changes the key under which existing data is looked up.
constexpr auto EnumNames(ClosetSection) {
    return std::to_array<base::EnumEntry<ClosetSection>>({
        {ClosetSection::hair, "hair"},
        {ClosetSection::eyes, "eyes"},
        {ClosetSection::eyebrow, "eyebrow"},
        {ClosetSection::nose, "nose"},
        {ClosetSection::mouth, "mouth"},
        {ClosetSection::skin, "skin"},
        {ClosetSection::tint, "tint"},
        {ClosetSection::iris, "iris"},
        {ClosetSection::lipstick, "lipstick"},
        {ClosetSection::earrings, "earrings"},
        {ClosetSection::necklace, "necklace"},
        {ClosetSection::bracelet, "bracelet"},
        {ClosetSection::anklet, "anklet"},
        {ClosetSection::shoes, "shoes"},
        {ClosetSection::swimwear, "swimwear"},
        {ClosetSection::partywear, "partywear"},
        {ClosetSection::daywear, "daywear"},
        {ClosetSection::sleep, "sleep"},
        {ClosetSection::finale, "finale"},
        {ClosetSection::promwear, "promwear"},
        {ClosetSection::heartrate, "heartrate"},
        {ClosetSection::eveningwear, "eveningwear"},
        {ClosetSection::piercing, "piercing"},
        {ClosetSection::tattooarm, "tattooarm"},
        {ClosetSection::tattoolegs, "tattoolegs"},
        {ClosetSection::tattootorso, "tattootorso"},
        {ClosetSection::body, "body"},
        {ClosetSection::swimwearprop, "swimwearprop"},
        {ClosetSection::partywearprop, "partywearprop"},
        {ClosetSection::daywearprop, "daywearprop"},
        {ClosetSection::sleepprop, "sleepprop"},
        {ClosetSection::finaleprop, "finaleprop"},
        {ClosetSection::promprop, "promprop"},
        {ClosetSection::heartrateprop, "heartrateprop"},
        {ClosetSection::eveningwearprop, "eveningwearprop"},
        {ClosetSection::heartrate2, "heartrate2"},
        {ClosetSection::event1, "event1"},
        {ClosetSection::event2, "event2"},
        {ClosetSection::event3, "event3"},
        {ClosetSection::event4, "event4"},
        {ClosetSection::event5, "event5"},
        {ClosetSection::nude, "nude"},
        {ClosetSection::wet, "wet"},
        {ClosetSection::overlay, "overlay"},
        {ClosetSection::unknown, "unknown"},
    });
}

// The section's text key ("hair", "tattooarm").
inline std::string ClosetSectionName(ClosetSection section) {
    return base::EnumName(section);
}

}  // namespace core
