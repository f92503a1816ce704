// The plural category of a number under the CLDR plural rules of a language, cardinal ("1 apple", "2 apples")
// or ordinal ("1st", "2nd", "3rd"). The locale code is matched exactly, case and separator included, against the
// languages that have rules ("en", "fr", "pt_PT", "root"); any other code, or one with a region ("en-US"), gives
// Other.
#pragma once

#include <string_view>

namespace dialogue {

enum class PluralCase { Zero = 0, One = 1, Two = 2, Few = 3, Many = 4, Other = 5 };

class NumberPlurals {
public:
    static PluralCase GetCardinalPluralCase(std::string_view localeCode, double number);
    static PluralCase GetOrdinalPluralCase(std::string_view localeCode, double number);
};

}  // namespace dialogue
