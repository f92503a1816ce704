// The remote A/B switches: the season-5 wardrobe unlock and the story variant of each season and episode. Both
// are copied into the profile, so that a player keeps an assignment once made; later remote texts never replace
// what the profile holds.
#pragma once

#include <string>
#include <string_view>

namespace core {

class ABTests {
public:
    static void LoadTestS5UnlockAllCloset(std::string_view text);
    static void LoadTestNarrative(std::string_view text);
    static bool AB_S5UnlockAllCloset();
    // The variant in lower case without trailing white space; empty when none is assigned.
    static std::string AB_Narrative(int season, int episode);
};

}  // namespace core
