/*
 * Turns a closet section into its text name by searching a fixed table, with "unknown" as the
 * answer for a value the table does not hold.
 */
#include "core/profile/ClosetSection.h"

#include <utility>

namespace core {

namespace {

// Each row ties an enum value to its text. The lookup compares values, so the order of rows
// carries no meaning and need not follow the enum. A new section needs its own row here, or its
// name reads "unknown".
constexpr std::pair<ClosetSection, std::string_view> NAMES[] = {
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
};

}  // namespace

// Scans from the top and returns the first match, so tattooarm gives "tattooarm". The view points
// at a string literal and stays valid for the whole run.
std::string_view ClosetSectionName(ClosetSection section) {
    for (const auto& [value, name] : NAMES) {
        if (value == section) {
            return name;
        }
    }
    // The same text as the row for ClosetSection::unknown, so a caller cannot tell a value without
    // a row from that section.
    return "unknown";
}

}  // namespace core
