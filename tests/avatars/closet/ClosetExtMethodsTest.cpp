/*
 * Checks the two conversions between an avatar's dress kind and a wardrobe section, and where they
 * part from the similar pair in Util. Kinds with a section of their own survive the round trip,
 * and the others fall back to swimwear in either direction.
 */
#include <gtest/gtest.h>

#include "avatars/closet/ClosetExtMethods.h"
#include "core/util/Util.h"

namespace core {
namespace {

TEST(ClosetExtMethods, MapsEachDressedKindBothWaysAndTheRestToSwimwear) {
    struct Case {
        AvatarDress dress;
        ClosetSection section;
    };
    for (const Case& c :
         {Case{AvatarDress::PARTYWEAR, ClosetSection::partywear},
          Case{AvatarDress::EVENINGWEAR, ClosetSection::eveningwear},
          Case{AvatarDress::HEARTRATE2, ClosetSection::heartrate2}, Case{AvatarDress::EVENT5, ClosetSection::event5},
          Case{AvatarDress::NUDE, ClosetSection::nude}, Case{AvatarDress::WET, ClosetSection::wet}}) {
        EXPECT_EQ(ClosetExtMethods::ToClosetSection(c.dress), c.section);
        EXPECT_EQ(ClosetExtMethods::ToAvatarDress(c.section), c.dress);
    }
    // The fallback loses information: PAINT becomes the swimwear section, which converts back to
    // SWIMWEAR and not to PAINT.
    for (AvatarDress undressed : {AvatarDress::SWIMWEAR, AvatarDress::PAINT, AvatarDress::STEAM, AvatarDress::DAYWEAR2,
                                  AvatarDress::SWIMWEARDATE, AvatarDress::TALENTSHOW, AvatarDress::EXTRA1}) {
        EXPECT_EQ(ClosetExtMethods::ToClosetSection(undressed), ClosetSection::swimwear);
    }
    EXPECT_EQ(ClosetExtMethods::ToAvatarDress(ClosetSection::swimwear), AvatarDress::SWIMWEAR);
    EXPECT_EQ(ClosetExtMethods::ToAvatarDress(ClosetSection::hair), AvatarDress::SWIMWEAR);
}

// The two maps are not interchangeable: replacing one by the other would turn NUDE into the
// swimwear section, or the wet section into SWIMWEAR.
TEST(ClosetExtMethods, DiffersFromTheApplicationsMapOnlyForTheUndressedAndWetKinds) {
    EXPECT_EQ(Util::AvatarDressToClosetSection(AvatarDress::NUDE), ClosetSection::swimwear);
    EXPECT_EQ(ClosetExtMethods::ToClosetSection(AvatarDress::NUDE), ClosetSection::nude);
    EXPECT_EQ(Util::DressTypeBySection(ClosetSection::wet), AvatarDress::SWIMWEAR);
    EXPECT_EQ(ClosetExtMethods::ToAvatarDress(ClosetSection::wet), AvatarDress::WET);
}

}  // namespace
}  // namespace core
