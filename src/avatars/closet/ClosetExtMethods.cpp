#include "avatars/closet/ClosetExtMethods.h"

#include <array>
#include <utility>

namespace core::ClosetExtMethods {

namespace {

constexpr auto PAIRS = std::to_array<std::pair<AvatarDress, ClosetSection>>({
    {AvatarDress::PARTYWEAR, ClosetSection::partywear},
    {AvatarDress::DAYWEAR, ClosetSection::daywear},
    {AvatarDress::SLEEP, ClosetSection::sleep},
    {AvatarDress::FINALE, ClosetSection::finale},
    {AvatarDress::PROMWEAR, ClosetSection::promwear},
    {AvatarDress::HEARTRATE, ClosetSection::heartrate},
    {AvatarDress::EVENINGWEAR, ClosetSection::eveningwear},
    {AvatarDress::NUDE, ClosetSection::nude},
    {AvatarDress::HEARTRATE2, ClosetSection::heartrate2},
    {AvatarDress::EVENT1, ClosetSection::event1},
    {AvatarDress::EVENT2, ClosetSection::event2},
    {AvatarDress::EVENT3, ClosetSection::event3},
    {AvatarDress::EVENT4, ClosetSection::event4},
    {AvatarDress::EVENT5, ClosetSection::event5},
    {AvatarDress::WET, ClosetSection::wet},
});

}  // namespace

ClosetSection ToClosetSection(AvatarDress dress) {
    for (const auto& [kind, section] : PAIRS) {
        if (kind == dress) {
            return section;
        }
    }
    return ClosetSection::swimwear;
}

AvatarDress ToAvatarDress(ClosetSection section) {
    for (const auto& [kind, dressed] : PAIRS) {
        if (dressed == section) {
            return kind;
        }
    }
    return AvatarDress::SWIMWEAR;
}

}  // namespace core::ClosetExtMethods
