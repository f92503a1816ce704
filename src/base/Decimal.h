// An exact decimal number as a string of digits and the position of its decimal point: what the number
// formats round and lay out, so that rounding happens once, on the exact value of a double.
#pragma once

#include <cstdint>
#include <string>

namespace base {

class Decimal {
public:
    static Decimal FromSigned(std::int64_t value);
    static Decimal FromUnsigned(std::uint64_t value);
    // The exact value of the double (0.1 is 0.1000000000000000055511151231257827...).
    static Decimal Exact(double value);
    // The fewest digits that read back as the same double, or float when single is set.
    static Decimal Shortest(double value, bool single);

    bool IsZero() const { return digits.empty(); }
    bool IsNegative() const { return negative && !IsZero(); }
    // Multiplies by a power of ten.
    void Shift(int places) { point += places; }
    // Rounds half away from zero to that many decimals, or to that many significant digits.
    void RoundToDecimals(int decimals) { RoundAtDigit(point + decimals); }
    void RoundToSignificant(int count) { RoundAtDigit(count); }

    // The digits left of the point, without leading zeros ("" for zero).
    std::string IntegerDigits() const;
    // Exactly count digits right of the point.
    std::string FractionDigits(int count) const;
    // All significant digits and the exponent of the first: 1234.5 is "12345" and 3.
    const std::string& Significant() const { return digits; }
    int Exponent() const { return point - 1; }

private:
    void RoundAtDigit(int keep);
    void Normalise();

    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int point = 0;       // how many of the digits stand left of the decimal point (may be negative or larger)
};

}  // namespace base
