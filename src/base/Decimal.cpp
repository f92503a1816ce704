/*
 * Builds a Decimal from an integer or a double, rounds it and cuts out its digits. Doubles pass
 * through std::to_chars in scientific form, and ParseScientific splits that text into digits and
 * point. Normalise then strips the outer zeros, so that equal values share one form and zero has
 * no digits. FractionDigits only cuts, so a caller that wants a rounded result has to round
 * beforehand.
 */
#include "base/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace base {

namespace {

// "d.ddde±x" as written by std::to_chars in scientific form.
void ParseScientific(std::string_view text, std::string& digits, int& point) {
    const std::size_t e = text.find('e');
    int exponent = 0;
    // std::from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    for (char c : text.substr(0, e)) {
        if (c != '.') digits += c;
    }
    // Scientific form has one digit before the point: "1.2345e+03" gives the digits 12345 and
    // point 3 + 1 = 4, that is 1234.5.
    point = exponent + 1;
}

}  // namespace

Decimal Decimal::FromSigned(std::int64_t value) {
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude does not
    // fit the signed type.
    Decimal out = FromUnsigned(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
    out.negative = value < 0;
    return out;
}

Decimal Decimal::FromUnsigned(std::uint64_t value) {
    Decimal out;
    out.digits = std::to_string(value);
    out.point = static_cast<int>(out.digits.size());
    out.Normalise();
    return out;
}

Decimal Decimal::Exact(double value) {
    Decimal out;
    // Infinities and NaN also end up without digits, so IsZero holds for them; a caller that cares
    // has to tell them apart beforehand.
    if (!std::isfinite(value) || value == 0) {
        out.negative = std::signbit(value);
        return out;
    }
    // A double's exact decimal expansion has at most 767 significant digits.
    std::array<char, 800> buffer{};
    // One digit and 770 decimals cover those 767, so nothing is rounded, and with the point and
    // the exponent the text still fits the buffer.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, 770);
    ParseScientific(std::string_view(buffer.data(), result.ptr), out.digits, out.point);
    out.negative = value < 0;
    out.Normalise();
    return out;
}

Decimal Decimal::Shortest(double value, bool single) {
    Decimal out;
    if (!std::isfinite(value) || value == 0) {
        out.negative = std::signbit(value);
        return out;
    }
    std::array<char, 64> buffer{};
    // The cast picks the float overload: 0.1f widened to double gives "1e-01" instead of the
    // digits of 0.10000000149011612.
    const auto result = single ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               std::fabs(static_cast<float>(value)), std::chars_format::scientific)
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                               std::chars_format::scientific);
    ParseScientific(std::string_view(buffer.data(), result.ptr), out.digits, out.point);
    out.negative = value < 0;
    out.Normalise();
    return out;
}

std::string Decimal::IntegerDigits() const {
    if (point <= 0) {
        return {};
    }
    std::string out = digits.substr(0, static_cast<std::size_t>(point));
    // Puts back the zeros Normalise stripped: 1200 is held as "12" with point 4.
    out.append(static_cast<std::size_t>(point) - out.size(), '0');
    return out;
}

std::string Decimal::FractionDigits(int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // Places outside the stored digits read as '0': 0.05 is "5" with point -1, so two decimals
        // look at -1 and 0 and give "05".
        const int at = point + i;
        out += at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(at)] : '0';
    }
    return out;
}

void Decimal::RoundAtDigit(int keep) {
    if (keep >= static_cast<int>(digits.size())) {
        return;
    }
    // The first digit lies more than one place below the last one kept, so the value is under a
    // tenth of that unit and rounds to zero: 0.04 to no decimals has keep = -1 + 0.
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left through the nines: 9.96 to one decimal keeps "99", which turns into
        // "00"; the inserted '1' and point 2 then make 10. With keep 0 there is no digit to raise,
        // so 0.6 becomes 1 the same way.
        int at = keep - 1;
        while (at >= 0 && digits[static_cast<std::size_t>(at)] == '9') {
            digits[static_cast<std::size_t>(at)] = '0';
            --at;
        }
        if (at >= 0) {
            ++digits[static_cast<std::size_t>(at)];
        } else {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    Normalise();
}

// Leading zeros move the point as they go, trailing ones do not: "0012500" with point 4 becomes
// "125" with point 2, still 12.5.
void Decimal::Normalise() {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        point = 0;
        return;
    }
    digits.erase(0, first);
    point -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
}

}  // namespace base
