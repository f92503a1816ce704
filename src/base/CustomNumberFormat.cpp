/*
 * Formats a Decimal by a custom pattern such as "#,##0.00;(#,##0.00)". FormatCustomNumber splits
 * the pattern with Sections, picks one section by the value's sign and whether it rounds to zero,
 * has Read turn it into a Layout, and lets Render fill the layout's tokens with digits. Read
 * counts the placeholders before a digit is written, because Render needs the totals to know which
 * digit belongs to which placeholder. The negative sign, decimal separator and grouping come from
 * the current number culture.
 */
#include <vector>

#include "base/Decimal.h"
#include "base/NumberCulture.h"
#include "base/NumberFormat.h"

namespace base {

namespace {

struct Token {
    enum class Type { Zero, Digit, Point, Literal };
    Type type;
    std::string text;
};

// One section of a custom format, read once into placeholders and literals.
struct Layout {
    // Zero and Digit tokens carry no text. What sets them apart is held in the positions below, so
    // Render treats both alike.
    std::vector<Token> tokens;
    int integerPlaceholders = 0;
    int firstIntegerZero = -1;  // among the integer placeholders, counted from the left
    int fractionPlaceholders = 0;
    // Counted from the point; -1 when the fraction has no '0', which lets Render drop the fraction
    // altogether.
    int lastFractionZero = -1;
    bool grouped = false;
    int shift = 0;  // powers of ten: two for each '%', minus three for each ',' just left of the point
};

Layout Read(std::string_view format) {
    Layout layout;
    bool inFraction = false;
    int pendingCommas = 0;
    auto addLiteral = [&](std::string_view text) {
        if (!layout.tokens.empty() && layout.tokens.back().type == Token::Type::Literal) {
            layout.tokens.back().text += text;
        } else {
            layout.tokens.push_back({Token::Type::Literal, std::string(text)});
        }
    };
    auto endIntegerPart = [&] {
        // Commas still pending here had no integer placeholder after them, so they scale: "0,,"
        // gives a shift of -6 and shows 12000000 as 12.
        if (!inFraction && layout.integerPlaceholders > 0) layout.shift -= 3 * pendingCommas;
        pendingCommas = 0;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '0' || c == '#') {
            const bool zero = c == '0';
            if (inFraction) {
                if (zero) layout.lastFractionZero = layout.fractionPlaceholders;
                ++layout.fractionPlaceholders;
            } else {
                // A comma between two integer placeholders asks for grouping and, once used so, no
                // longer scales. One before the first placeholder does neither.
                if (pendingCommas > 0 && layout.integerPlaceholders > 0) layout.grouped = true;
                pendingCommas = 0;
                if (zero && layout.firstIntegerZero < 0) layout.firstIntegerZero = layout.integerPlaceholders;
                ++layout.integerPlaceholders;
            }
            layout.tokens.push_back({zero ? Token::Type::Zero : Token::Type::Digit, {}});
        } else if (c == '.' && !inFraction) {
            endIntegerPart();
            inFraction = true;
            layout.tokens.push_back({Token::Type::Point, {}});
        } else if (c == ',') {
            if (!inFraction) ++pendingCommas;
        } else if (c == '%') {
            layout.shift += 2;
            addLiteral("%");
        } else if (c == '\\' && i + 1 < format.size()) {
            // The escaped character is consumed here, so a '0' after a backslash is text and not a
            // placeholder.
            addLiteral(format.substr(++i, 1));
        } else if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            // A quote left open runs to the end of the section.
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            addLiteral(format.substr(i + 1, end - i - 1));
            i = end;
        } else if (c != '.') {
            addLiteral(format.substr(i, 1));
        }
    }
    endIntegerPart();
    return layout;
}

// The sections split at each ';' outside quotes.
std::vector<std::string_view> Sections(std::string_view format) {
    // Quotes and backslashes are treated as in Read, so both agree on what is literal. At least
    // one section comes back, empty for an empty format, so sections[0] exists.
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

std::string Render(const Layout& layout, Decimal value, bool withSign) {
    const NumberCulture& culture = CurrentNumberCulture();
    // Scaling comes before rounding: 0.256 with "0%" becomes 25.6 and then 26, where rounding
    // first would leave nothing to scale.
    value.Shift(layout.shift);
    value.RoundToDecimals(layout.fractionPlaceholders);
    std::string whole = value.IntegerDigits();
    // Places from the leftmost '0' on must be filled: "#00" has 3 placeholders and its first zero
    // at 1, so two digits are needed and 7 becomes 07.
    const int minimumWhole = layout.firstIntegerZero < 0 ? 0 : layout.integerPlaceholders - layout.firstIntegerZero;
    if (static_cast<int>(whole.size()) < minimumWhole) {
        whole.insert(0, static_cast<std::size_t>(minimumWhole) - whole.size(), '0');
    }
    std::string fraction = value.FractionDigits(layout.fractionPlaceholders);
    // Trailing zeros go unless a '0' placeholder holds them: with "0.0#", 2.5 is cut from "50" to
    // "5", and 2 keeps one zero to give 2.0.
    while (static_cast<int>(fraction.size()) > layout.lastFractionZero + 1 && fraction.back() == '0') {
        fraction.pop_back();
    }

    // The sign is tested after rounding, so -0.4 with "0" prints 0. It stands in front of any
    // leading literal.
    std::string out = withSign && value.IsNegative() ? culture.negativeSign : std::string();
    const int count = layout.integerPlaceholders;
    const int length = static_cast<int>(whole.size());
    int integerSeen = 0;
    std::size_t fractionSeen = 0;
    bool wholeWritten = false;
    // Writes the whole part once, where it is first needed: at the first placeholder when grouped,
    // or at the point when the section has no integer placeholder, as in ".00".
    auto writeWhole = [&] {
        if (!wholeWritten) out += layout.grouped ? GroupDigits(whole, culture) : whole;
        wholeWritten = true;
    };
    for (const Token& token : layout.tokens) {
        switch (token.type) {
            case Token::Type::Literal: out += token.text; break;
            case Token::Type::Point:
                writeWhole();
                if (!fraction.empty()) out += culture.decimalSeparator;
                break;
            case Token::Type::Zero:
            case Token::Type::Digit:
                // Grouping wrote all the digits at the first placeholder. The others are still
                // counted, so that the fraction's placeholders are recognised once integerSeen
                // reaches count.
                if (wholeWritten && integerSeen < count) {
                    ++integerSeen;
                } else if (integerSeen < count) {
                    // Each integer placeholder takes the digit at its place; the first takes all the extra ones.
                    const int fromRight = count - 1 - integerSeen;
                    if (layout.grouped) {
                        writeWhole();
                    } else if (integerSeen == 0) {
                        // With "00-00", 12345 has length 5 and fromRight 3, so the first
                        // placeholder takes 5 - 3 = 2 digits, "12", and the result is 123-45.
                        out += whole.substr(0, static_cast<std::size_t>(std::max(0, length - fromRight)));
                    } else if (fromRight < length) {
                        // A placeholder further left than the number's digits writes nothing, as
                        // with 7 in "##0".
                        out += whole[static_cast<std::size_t>(length - 1 - fromRight)];
                    }
                    ++integerSeen;
                    if (integerSeen == count) wholeWritten = true;
                } else if (fractionSeen < fraction.size()) {
                    writeWhole();
                    out += fraction[fractionSeen++];
                }
                break;
        }
    }
    return out;
}

}  // namespace

std::string FormatCustomNumber(const Decimal& value, std::string_view format) {
    const std::vector<std::string_view> sections = Sections(format);
    Decimal rounded = value;
    const Layout first = Read(sections[0]);
    // Whether the value counts as zero is judged as the first section would show it: 0.001 with
    // "0.00;-0.00;none" rounds to zero and gives none.
    rounded.Shift(first.shift);
    rounded.RoundToDecimals(first.fractionPlaceholders);
    // A second section is for negatives, written without a sign; a third for zero. An empty one means the first.
    std::string_view chosen = sections[0];
    bool withSign = true;
    if (sections.size() >= 3 && rounded.IsZero()) {
        chosen = sections[2];
    } else if (sections.size() >= 2 && value.IsNegative() && !sections[1].empty()) {
        chosen = sections[1];
        withSign = false;
    }
    if (chosen.empty()) chosen = sections[0];
    // Render gets the unrounded value, because the chosen section may scale and round differently
    // from the first.
    return Render(Read(chosen), value, withSign);
}

}  // namespace base
