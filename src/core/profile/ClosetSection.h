// The wardrobe's sections. The lower-case name of a section is its text key everywhere: option lists, dot keys,
// profile keys and the tables of a book's information.
#pragma once

#include <string_view>

namespace core {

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
    swimwearprop = 115,
    partywearprop = 116,
    daywearprop = 117,
    sleepprop = 118,
    finaleprop = 119,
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

// The section's text key ("hair", "tattooarm"); "unknown" for a value outside the enumeration.
std::string_view ClosetSectionName(ClosetSection section);

}  // namespace core
