// The separators with which numbers are written. The process has one current culture, invariant ("1,234.5")
// until the game chooses another by locale name; Format and FormatNumber write in it, JSON and CSV never do.
#pragma once

#include <string>
#include <string_view>

namespace base {

struct NumberCulture {
    std::string name;  // empty for the invariant culture
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
    int groupSize = 3;           // the digits next to the decimal separator
    int secondaryGroupSize = 3;  // every group further left ("12,34,567" has 2)
};

const NumberCulture& CurrentNumberCulture();

// Takes the separators of a locale ("de_DE", "de-DE", "tr", "hi_IN"). Returns false, leaving the invariant
// culture in place, when the locale is unknown.
bool SetNumberCulture(std::string_view localeName);
void SetInvariantNumberCulture();

}  // namespace base
