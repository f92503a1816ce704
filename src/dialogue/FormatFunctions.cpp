// The line format functions: "[plural "%" one="% apple" other="% apples"]" and its kin, parsed out of a line and
// expanded by the value's exact text (select) or plural category (plural, ordinal).
#include <charconv>
#include <cmath>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "base/NumberCulture.h"
#include "base/Text.h"
#include "dialogue/Dialogue.h"
#include "dialogue/Errors.h"
#include "dialogue/NumberPlurals.h"

namespace dialogue {

namespace {

const std::string_view FUNCTION_NAMES[] = {"select", "plural", "ordinal"};

// The character that starts at the offset, and the bytes it takes. A byte that starts no UTF-8 character reads
// as a character of its own that is neither a letter, a digit nor a blank.
std::pair<UChar32, std::size_t> CharacterAt(std::string_view text, std::size_t at) {
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - at, U8_MAX_LENGTH));
    std::int32_t taken = 0;
    UChar32 c = 0;
    // Advances taken past the character and sets c negative for malformed bytes, which is why the
    // tests below check c >= 0 before asking ICU.
    U8_NEXT(text.data() + at, taken, length, c);
    return {c, static_cast<std::size_t>(taken)};
}

// Letters, digits and blanks are those of every script.
bool IsBlank(UChar32 c) {
    return c >= 0 && u_isUWhiteSpace(c);
}

bool IsIdentifierStart(UChar32 c) {
    return c == '_' || (c >= 0 && u_isalpha(c));
}

bool IsIdentifierPart(UChar32 c) {
    return IsIdentifierStart(c) || (c >= 0 && u_isdigit(c));
}

std::string Quoted(std::string_view line) {
    return "\"" + std::string(line) + "\"";
}

// A single forward pass over the line, with the cursor shared by all the methods. Each one starts
// where the last stopped, so a parser serves one Parse call. Errors throw, and no partial result
// is returned.
class FormatParser {
public:
    explicit FormatParser(std::string_view line) : line(line) {}

    std::pair<std::string, std::vector<ParsedFormatFunction>> Parse() {
        std::string marked;
        marked.reserve(line.size());
        std::vector<ParsedFormatFunction> functions;
        while (at < line.size()) {
            const std::size_t open = line.find('[', at);
            if (open == std::string_view::npos) {
                marked.append(line.substr(at));
                break;
            }
            marked.append(line.substr(at, open - at));
            at = open + 1;
            functions.push_back(ParseFunction());
            // The function is already in the list, so its index is the size minus one: the first
            // becomes {0}.
            marked += "{" + std::to_string(functions.size() - 1) + "}";
        }
        return {std::move(marked), std::move(functions)};
    }

private:
    // Called with the cursor just past '['. Reads the name, the quoted value, then name="text"
    // pairs until ']', which it consumes. A function with no pairs at all is accepted here; the
    // missing case shows only on expansion.
    ParsedFormatFunction ParseFunction() {
        ParsedFormatFunction function;
        function.functionName = Identifier();
        if (std::find(std::begin(FUNCTION_NAMES), std::end(FUNCTION_NAMES), function.functionName) ==
            std::end(FUNCTION_NAMES)) {
            Fail(ErrorKind::Argument,
                 "Invalid formatting function " + function.functionName + " in line " + Quoted(line));
        }
        function.value = QuotedText();
        while (true) {
            // Blanks must go first, because Peek looks at the raw next byte and would take a space
            // for the start of a name.
            SkipBlanks();
            if (Peek() == ']') {
                ++at;
                return function;
            }
            std::string name = Identifier();
            SkipBlanks();
            if (Peek() != '=') {
                Fail(ErrorKind::Argument, "Expected a = inside a format function in line " + Quoted(line));
            }
            ++at;
            std::string text = QuotedText();
            // A repeated case name is an error, not an overwrite, so neither text is silently
            // lost.
            if (function.data.Contains(name)) {
                Fail(ErrorKind::Argument,
                     "Duplicate value '" + name + "' in format function inside line " + Quoted(line));
            }
            function.data.Set(std::move(name), std::move(text));
        }
    }

    // Reaching the end of the line is not an error here; the Peek that follows reports it.
    void SkipBlanks() {
        while (at < line.size()) {
            const auto [c, length] = CharacterAt(line, at);
            if (!IsBlank(c)) return;
            at += length;
        }
    }

    // The next character; the end of the text inside a function is an error.
    char Peek() {
        if (at >= line.size()) {
            Fail(ErrorKind::Argument, "Unexpected end of line inside a format function in line \"" + std::string(line));
        }
        // Returns one byte, not a character. That is enough because callers compare it with ASCII
        // signs, which never occur inside a multi-byte UTF-8 sequence.
        return line[at];
    }

    std::string Identifier() {
        SkipBlanks();
        // Called only for its end-of-line check, since CharacterAt needs at least one byte to
        // read.
        Peek();
        const std::size_t start = at;
        if (const auto [c, length] = CharacterAt(line, at); IsIdentifierStart(c)) {
            at += length;
        } else {
            Fail(ErrorKind::Argument, "Expected an identifier inside a format function in line " + Quoted(line));
        }
        while (at < line.size()) {
            const auto [c, length] = CharacterAt(line, at);
            if (!IsIdentifierPart(c)) break;
            at += length;
        }
        return std::string(line.substr(start, at - start));
    }

    // Returns the text between the quotes with each bare '%' replaced by the value placeholder. A
    // backslash before a quote, a backslash or '%' keeps that sign as plain text, so "50\% of %"
    // holds one placeholder.
    std::string QuotedText() {
        SkipBlanks();
        if (Peek() != '"') {
            Fail(ErrorKind::Argument, "Expected a string inside a format function in line " + std::string(line));
        }
        ++at;
        std::string text;
        while (true) {
            const char c = Peek();
            ++at;
            if (c == '"') return text;
            if (c == '%') {
                text += Dialogue::FormatFunctionValuePlaceholder;
            } else if (c == '\\') {
                const char escaped = Peek();
                ++at;
                if (escaped == '"' || escaped == '\\' || escaped == '%') text += escaped;
            } else {
                text += c;
            }
        }
    }

    std::string_view line;
    std::size_t at = 0;
};

// The value read in the current regional number format: blanks around, sign, group separators, decimal
// separator and exponent.
bool ReadRegionalNumber(std::string_view text, double& number) {
    const base::NumberCulture& culture = base::CurrentNumberCulture();
    std::string_view rest = base::Trim(text);
    std::string clean;
    if (rest.starts_with(culture.negativeSign)) {
        clean += '-';
        rest.remove_prefix(culture.negativeSign.size());
    } else if (rest.starts_with('+')) {
        // The plus is dropped, not copied, because std::from_chars does not accept a leading one.
        rest.remove_prefix(1);
    }
    bool digits = false;
    const auto takeDigits = [&](bool allowGroups) {
        while (!rest.empty()) {
            if (rest[0] >= '0' && rest[0] <= '9') {
                clean += rest[0];
                rest.remove_prefix(1);
                digits = true;
            } else if (allowGroups && digits && !culture.groupSeparator.empty() &&
                       rest.starts_with(culture.groupSeparator)) {
                rest.remove_prefix(culture.groupSeparator.size());
            } else {
                break;
            }
        }
    };
    takeDigits(true);
    if (!culture.decimalSeparator.empty() && rest.starts_with(culture.decimalSeparator)) {
        rest.remove_prefix(culture.decimalSeparator.size());
        clean += '.';
        takeDigits(false);
    }
    // One digit on either side of the decimal separator is enough, while a lone sign or separator
    // is refused.
    if (!digits) return false;
    if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E')) {
        clean += 'e';
        rest.remove_prefix(1);
        if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
            clean += rest[0];
            rest.remove_prefix(1);
        }
        const std::size_t before = clean.size();
        digits = false;
        takeDigits(false);
        // An exponent mark needs digits after it, so "2e" and "2e+" are not numbers.
        if (clean.size() == before) return false;
    }
    // Anything left over makes the whole text invalid: "2 apples" is not read as 2.
    if (!rest.empty()) return false;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), number);
    // Values out of range for a double fail here through the error code.
    return result.ec == std::errc() && result.ptr == clean.data() + clean.size();
}

std::string_view CaseName(PluralCase value) {
    // Indexed by the enumerator's numeric value, so the order must match PluralCase.
    static const std::string_view NAMES[] = {"zero", "one", "two", "few", "many", "other"};
    return NAMES[static_cast<int>(value)];
}

std::string Replacement(const ParsedFormatFunction& function, std::string_view input, std::string_view localeCode) {
    // For select the value itself is the case name, compared exactly. The other two functions
    // replace it with a plural category.
    std::string caseName = function.value;
    if (function.functionName != "select") {
        double number = 0;
        if (!ReadRegionalNumber(function.value, number)) {
            Fail(ErrorKind::Argument,
                 "Error while pluralising line '" + std::string(input) + "': '" + function.value + "' is not a number");
        }
        const PluralCase category = function.functionName == "plural"
                                        ? NumberPlurals::GetCardinalPluralCase(localeCode, number)
                                        : NumberPlurals::GetOrdinalPluralCase(localeCode, number);
        caseName = CaseName(category);
    }
    const std::string* chosen = function.data.Find(caseName);
    // There is no fallback to "other": a missing case puts this visible text into the line instead
    // of throwing.
    if (chosen == nullptr) return "<no replacement for " + function.value + ">";
    // Inserts the value as it was written, not the parsed number. In English, "1" with one="%
    // apple" gives "1 apple", and a value with group separators keeps them.
    return base::ReplaceAll(*chosen, Dialogue::FormatFunctionValuePlaceholder, function.value);
}

}  // namespace

std::string Dialogue::SubstituteMarkers(std::string_view original, const std::vector<std::string>& substitutions) {
    // One marker after the other, as a substitution that holds a later marker has it replaced too.
    std::string text;
    std::string_view current = original;
    for (std::size_t k = 0; k < substitutions.size(); ++k) {
        // Room for the braces and the 20 digits of the largest 64-bit index.
        char marker[24];
        marker[0] = '{';
        char* end = std::to_chars(marker + 1, marker + sizeof marker - 1, k).ptr;
        *end++ = '}';
        const std::string_view wanted(marker, static_cast<std::size_t>(end - marker));
        std::size_t found = current.find(wanted);
        if (found == std::string_view::npos) continue;
        std::string replaced;
        replaced.reserve(current.size() + substitutions[k].size());
        std::size_t from = 0;
        for (; found != std::string_view::npos; found = current.find(wanted, from)) {
            replaced.append(current.substr(from, found - from)).append(substitutions[k]);
            // The search goes on behind the marker, so a substitution containing its own marker is
            // not expanded again.
            from = found + wanted.size();
        }
        replaced.append(current.substr(from));
        // The new string is complete before it replaces text, because current may still be a view
        // into the old one. The view must be set again right after.
        text = std::move(replaced);
        current = text;
    }
    // If no marker was found, current still points at the original and text is empty, so the
    // original is copied.
    return current.data() == original.data() ? std::string(original) : std::move(text);
}

std::pair<std::string, std::vector<ParsedFormatFunction>> Dialogue::ParseFormatFunctions(std::string_view input) {
    return FormatParser(input).Parse();
}

std::string Dialogue::ExpandFormatFunctions(std::string&& input, std::string_view localeCode) {
    // Without a '[' there is nothing to parse, and the string is moved out without copying its
    // characters.
    if (input.find('[') == std::string::npos) return std::move(input);
    return ExpandFormatFunctions(std::string_view(input), localeCode);
}

std::string Dialogue::ExpandFormatFunctions(std::string_view input, std::string_view localeCode) {
    if (input.find('[') == std::string_view::npos) return std::string(input);
    auto [marked, functions] = ParseFormatFunctions(input);
    for (std::size_t k = 0; k < functions.size(); ++k) {
        // Marker k belongs to function k because the parser numbers them in order. The unexpanded
        // input is passed along for error messages.
        marked = base::ReplaceAll(marked, "{" + std::to_string(k) + "}", Replacement(functions[k], input, localeCode));
    }
    return marked;
}

}  // namespace dialogue
