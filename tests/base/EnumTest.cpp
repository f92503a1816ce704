/*
 * Checks the conversion between enum values and their names in both directions, driven by a table
 * that the enum's own namespace provides.
 */
#include <gtest/gtest.h>

#include "base/Enum.h"

namespace story {

enum class Reward : int { Coins = 1, Gems = 2, Ticket = 501 };
// The parameter serves just to pick the overload by type. It stands beside Reward so that lookup
// by argument type can find it from base.
constexpr auto EnumNames(Reward) {
    return std::to_array<base::EnumEntry<Reward>>(
        {{Reward::Coins, "Coins"}, {Reward::Gems, "Gems"}, {Reward::Ticket, "Ticket"}});
}

}  // namespace story

namespace {

using story::Reward;

TEST(EnumTest, NamesBothWays) {
    EXPECT_EQ(base::EnumName(Reward::Gems), "Gems");
    EXPECT_EQ(base::EnumName(static_cast<Reward>(77)), "77");
    EXPECT_EQ(base::ParseEnum<Reward>("Ticket"), Reward::Ticket);
    EXPECT_EQ(base::ParseEnum<Reward>(" gems ", base::Case::Ignore), Reward::Gems);
    EXPECT_EQ(base::ParseEnum<Reward>("gems"), std::nullopt);
    EXPECT_EQ(base::ParseEnum<Reward>("501"), Reward::Ticket);
    // A number need not have a name: 9 parses to an unnamed value, just as 77 above is written as
    // digits.
    EXPECT_EQ(base::ParseEnum<Reward>("9"), static_cast<Reward>(9));
    for (std::string_view bad : {"", "Gold", "1x", "99999999999", "+", "+-5"}) {
        EXPECT_EQ(base::ParseEnum<Reward>(bad), std::nullopt) << bad;
    }
}

}  // namespace
