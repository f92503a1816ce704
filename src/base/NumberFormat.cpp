/*
 * Writes numbers as text by way of Decimal: the value becomes decimal digits, is rounded there if
 * the format asks for it, and then gets its sign and separators from the current culture.
 * FormatNumeric settles infinities, NaN and the empty format itself, then tries Standard, and
 * passes a format that Standard refuses to FormatCustomNumber. The culture is read at the time of
 * the call, so switching it changes later texts.
 */
#include "base/NumberFormat.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "base/Decimal.h"
#include "base/NumberCulture.h"

namespace base {

namespace {

constexpr int DEFAULT_DECIMALS = 2;
constexpr int DEFAULT_EXPONENT_DECIMALS = 6;
// The default text of a double is scientific from 1E+15 up and from 1E-05 down.
constexpr int SCIENTIFIC_FROM = 15;
constexpr int SCIENTIFIC_BELOW = -4;
// Doubles as the scientific threshold for integers in DefaultText: a 64-bit integer has at most 20
// digits, so it is written out in full.
constexpr int MAX_PRECISION = 999;

bool IsInteger(const FormatArg& number) {
    return number.kind == FormatArg::Kind::Signed || number.kind == FormatArg::Kind::Unsigned;
}

Decimal Exact(const FormatArg& number) {
    switch (number.kind) {
        case FormatArg::Kind::Signed: return Decimal::FromSigned(number.signedValue);
        case FormatArg::Kind::Unsigned: return Decimal::FromUnsigned(number.unsignedValue);
        default: return Decimal::Exact(number.doubleValue);
    }
}

// A float widened to double shows digits the float never had (0.1f becomes 0.100000001490116...),
// so Decimal is told which of the two it was.
Decimal Shortest(const FormatArg& number) {
    if (IsInteger(number)) {
        return Exact(number);
    }
    return Decimal::Shortest(number.doubleValue, number.kind == FormatArg::Kind::Float);
}

std::string Sign(const Decimal& value, const NumberCulture& culture) {
    return value.IsNegative() ? culture.negativeSign : std::string();
}

// Fixed-point text: F without groups, N with them.
std::string Fixed(Decimal value, int decimals, bool grouped) {
    const NumberCulture& culture = CurrentNumberCulture();
    // Rounding comes before the digits are read, so that a carry reaches the whole part: 9.999
    // with 2 decimals is "10.00".
    value.RoundToDecimals(decimals);
    std::string whole = value.IntegerDigits();
    if (whole.empty()) whole = "0";
    std::string out = Sign(value, culture) + (grouped ? GroupDigits(whole, culture) : whole);
    if (decimals > 0) {
        out += culture.decimalSeparator + value.FractionDigits(decimals);
    }
    return out;
}

// Pads the digits behind the sign: 5 at three digits with a plus sign is "E+005", -7 at two is
// "E-07". The sign is plain ASCII, whatever the culture.
std::string ExponentText(int exponent, char letter, int minimumDigits, bool plusSign) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minimumDigits) {
        digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
    }
    const char* sign = exponent < 0 ? "-" : (plusSign ? "+" : "");
    return letter + std::string(sign) + digits;
}

// d.ddd followed by the exponent; decimals of nullopt writes the significant digits there are.
std::string Scientific(const Decimal& value, std::optional<int> decimals, char letter, int exponentDigits) {
    const NumberCulture& culture = CurrentNumberCulture();
    const std::string& digits = value.Significant();
    const std::string first = digits.empty() ? "0" : digits.substr(0, 1);
    std::string rest = digits.empty() ? std::string() : digits.substr(1);
    if (decimals) {
        // This cuts or pads but does not round, so the value must already be rounded to decimals +
        // 1 digits. 1.5 with 2 decimals turns "5" into "50".
        rest.resize(static_cast<std::size_t>(*decimals), '0');
    }
    std::string out = Sign(value, culture) + first;
    if (!rest.empty()) {
        out += culture.decimalSeparator + rest;
    }
    return out + ExponentText(value.IsZero() ? 0 : value.Exponent(), letter, exponentDigits, true);
}

// The shortest plain text of the significant digits, scientific when the exponent is out of [below, from).
std::string General(const Decimal& value, int scientificFrom, char letter) {
    const NumberCulture& culture = CurrentNumberCulture();
    if (value.IsZero()) {
        return "0";
    }
    const int exponent = value.Exponent();
    if (exponent >= scientificFrom || exponent < SCIENTIFIC_BELOW) {
        return Scientific(value, std::nullopt, letter, 2);
    }
    // The significant digits right of the separator: 123.45 has 5 digits and exponent 2, so 5 - 2
    // - 1 = 2; 0.0012 has 2 and -3, so 4. A negative count means a whole number.
    const int decimals = std::max(0, static_cast<int>(value.Significant().size()) - exponent - 1);
    std::string whole = value.IntegerDigits();
    std::string out = Sign(value, culture) + (whole.empty() ? "0" : whole);
    if (decimals > 0) {
        out += culture.decimalSeparator + value.FractionDigits(decimals);
    }
    return out;
}

std::string DefaultText(const FormatArg& number) {
    return General(Shortest(number), IsInteger(number) ? MAX_PRECISION : SCIENTIFIC_FROM, 'E');
}

std::string Hexadecimal(const FormatArg& number, int digits, bool upper) {
    const bool isSigned = number.kind == FormatArg::Kind::Signed;
    std::uint64_t bits = isSigned ? static_cast<std::uint64_t>(number.signedValue) : number.unsignedValue;
    // Shifting by all 64 bits would be undefined, and a value of that width needs no mask.
    if (isSigned && number.bits < 64) {
        // A negative value writes its two's complement at the width of its own type.
        bits &= (std::uint64_t{1} << number.bits) - 1;
    }
    static constexpr std::string_view UPPER = "0123456789ABCDEF";
    static constexpr std::string_view LOWER = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), (upper ? UPPER : LOWER)[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<int>(out.size()) < digits) out.insert(0, static_cast<std::size_t>(digits) - out.size(), '0');
    return out;
}

std::string PaddedInteger(const FormatArg& number, int digits) {
    const Decimal value = Exact(number);
    std::string whole = value.IntegerDigits();
    // The padding goes between sign and digits: -5 with 3 digits is "-005".
    if (static_cast<int>(whole.size()) < digits) whole.insert(0, static_cast<std::size_t>(digits) - whole.size(), '0');
    if (whole.empty()) whole = "0";
    return Sign(value, CurrentNumberCulture()) + whole;
}

std::string GeneralWithPrecision(const FormatArg& number, int precision, char letter) {
    if (precision == 0) {
        return DefaultText(number);
    }
    Decimal value = Exact(number);
    value.RoundToSignificant(precision);
    // The precision is also where scientific text starts: 1234.5 with precision 2 rounds to 1200,
    // whose exponent 3 is not below 2, so it gives "1.2E+03".
    return General(value, precision, letter == 'g' ? 'e' : 'E');
}

// A standard format is one letter and at most three digits of precision.
std::optional<std::string> Standard(const FormatArg& number, std::string_view format) {
    if (format.empty() || format.size() > 4 || !std::isalpha(static_cast<unsigned char>(format[0]))) {
        return std::nullopt;
    }
    std::optional<int> precision;
    for (char c : format.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        // The first digit turns nullopt into a number, which keeps "N" (default decimals) apart
        // from "N0" (none).
        precision = precision.value_or(0) * 10 + (c - '0');
    }
    const char letter = format[0];
    switch (letter) {
        case 'N':
        case 'n': return Fixed(Exact(number), precision.value_or(DEFAULT_DECIMALS), true);
        case 'F':
        case 'f': return Fixed(Exact(number), precision.value_or(DEFAULT_DECIMALS), false);
        case 'P':
        case 'p': {
            Decimal value = Exact(number);
            value.Shift(2);
            return Fixed(value, precision.value_or(DEFAULT_DECIMALS), true) + " %";
        }
        case 'E':
        case 'e': {
            Decimal value = Exact(number);
            const int decimals = precision.value_or(DEFAULT_EXPONENT_DECIMALS);
            // One digit stands before the separator, hence the + 1: 12345 with 2 decimals rounds
            // to 3 digits, "1.23E+004".
            value.RoundToSignificant(decimals + 1);
            return Scientific(value, decimals, letter, 3);
        }
        case 'G':
        case 'g': return GeneralWithPrecision(number, precision.value_or(0), letter);
        case 'R':
        case 'r': return DefaultText(number);
        case 'D':
        case 'd': return IsInteger(number) ? PaddedInteger(number, precision.value_or(0)) : DefaultText(number);
        case 'X':
        case 'x':
            return IsInteger(number) ? Hexadecimal(number, precision.value_or(0), letter == 'X') : DefaultText(number);
        // An unknown letter ends here and not in the custom formats: "Q" writes the default text.
        default: return DefaultText(number);
    }
}

}  // namespace

// Cuts groups from the right, then joins them in reverse: "1234567" with sizes 3 and 2 is cut into
// "567", "34", "12" and gives "12,34,567".
std::string GroupDigits(const std::string& digits, const NumberCulture& culture) {
    // A size of 0 would never shorten the rest and the loop would not end, so both sizes are at
    // least 1.
    const std::size_t first = static_cast<std::size_t>(std::max(culture.groupSize, 1));
    const std::size_t rest = static_cast<std::size_t>(std::max(culture.secondaryGroupSize, 1));
    std::vector<std::string_view> groups;
    std::size_t end = digits.size();
    for (std::size_t size = first; end > 0; size = rest) {
        const std::size_t length = std::min(end, size);
        groups.push_back(std::string_view(digits).substr(end - length, length));
        end -= length;
    }
    std::string out;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        if (!out.empty()) out += culture.groupSeparator;
        out += *group;
    }
    return out;
}

std::string FormatNumeric(const FormatArg& number, std::string_view format) {
    // Infinities and NaN have no decimal digits, so they leave before a Decimal is made, whatever
    // the format. NaN is tested first because its comparison with 0 is false, which would read as
    // "Infinity".
    if (!IsInteger(number) && !std::isfinite(number.doubleValue)) {
        return std::isnan(number.doubleValue) ? "NaN" : (number.doubleValue < 0 ? "-Infinity" : "Infinity");
    }
    if (format.empty()) {
        return DefaultText(number);
    }
    if (auto standard = Standard(number, format)) {
        return *standard;
    }
    return FormatCustomNumber(Exact(number), format);
}

}  // namespace base
