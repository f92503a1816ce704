// The numeric half of Format: standard ("N2", "X8") and custom ("#,##0.0") number formats.
#pragma once

#include <string>
#include <string_view>

#include "base/Format.h"

namespace base {

class Decimal;
struct NumberCulture;

// The number with the format; an empty or unknown standard format writes the number's default text.
std::string FormatNumeric(const FormatArg& number, std::string_view format);

// A custom format such as "#,##0.00", "0.#", "00%" or "+0;-0;zero".
std::string FormatCustomNumber(const Decimal& value, std::string_view format);

// The digits with the culture's group separators ("1234567" is "1,234,567").
std::string GroupDigits(const std::string& digits, const NumberCulture& culture);

}  // namespace base
