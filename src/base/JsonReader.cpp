/*
 * Parses JSON text by recursive descent, in one forward pass over a shared reading position. Value
 * looks at the character there and hands over to the method for that kind; objects and arrays call
 * Value again for what they contain. A method that fails records message, line and column through
 * Fail and returns an empty optional, which its callers pass up at once, so the first error is the
 * one reported. Strings may stand in single quotes as well as double ones.
 */
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/Json.h"
#include "base/Text.h"

namespace base {

namespace {

// Deeper nesting is refused, so that a hostile file cannot exhaust the stack.
constexpr int MAX_DEPTH = 512;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

class Reader {
public:
    explicit Reader(std::string_view text) : text(text) {
        if (text.starts_with(BYTE_ORDER_MARK)) at = BYTE_ORDER_MARK.size();
    }

    // Accepts exactly one value with blanks around it. Number stops where its grammar ends and
    // leaves the rest to the check here: "01" yields 0 and then fails on the 1.
    std::optional<Json> Document() {
        SkipBlanks();
        if (at >= text.size()) return Fail("the text is empty");
        auto value = Value(0);
        if (!value) return std::nullopt;
        SkipBlanks();
        if (at < text.size()) return Fail("unexpected " + Describe() + " after the value");
        return value;
    }

    JsonError error;

private:
    // The nullopt_t result converts to whichever optional the caller returns. Line and column are
    // worked out only now, by rescanning the text up to the reading position, so at must still
    // stand on the offending place: in "{\n  x" with at on the x, the line is 2 and the column 3.
    std::nullopt_t Fail(std::string message) {
        error.message = std::move(message);
        error.line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++error.line;
                lineStart = i + 1;
            }
        }
        const std::size_t end = std::min(at, text.size());
        error.column = static_cast<int>(CodePointLength(text.substr(lineStart, end - lineStart))) + 1;
        return std::nullopt;
    }

    // What stands at the reading position, for an error message.
    std::string Describe() const {
        if (at >= text.size()) return "end of text";
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20) return "control character " + std::to_string(c);
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        return "'" + std::string(text.substr(at, end - at)) + "'";
    }

    void SkipBlanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) {
            ++at;
        }
    }

    bool TakeWord(std::string_view word) {
        // substr stops at the end of the text, so a cut-off word simply compares unequal. What
        // follows the word is not looked at here: in "truex" the x is left for the caller to
        // reject.
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    }

    // Expects blanks to be skipped already. The depth counts the containers around this value, so
    // 512 nested ones are read and the opening of a 513th is refused before any further recursion.
    std::optional<Json> Value(int depth) {
        if (at >= text.size()) return Fail("unexpected end of text where a value should be");
        switch (text[at]) {
            case '{': return depth >= MAX_DEPTH ? Fail("the values nest too deeply") : Object(depth + 1);
            case '[': return depth >= MAX_DEPTH ? Fail("the values nest too deeply") : Array(depth + 1);
            case '"':
            case '\'': {
                auto string = String();
                if (!string) return std::nullopt;
                return Json(std::move(*string));
            }
            case 't':
                if (TakeWord("true")) return Json(true);
                break;
            case 'f':
                if (TakeWord("false")) return Json(false);
                break;
            case 'n':
                if (TakeWord("null")) return Json();
                break;
            default:
                if (text[at] == '-' || (text[at] >= '0' && text[at] <= '9')) return Number();
        }
        return Fail("unexpected " + Describe() + " where a value should be");
    }

    std::optional<Json> Object(int depth) {
        // Value has seen the '{', so it is stepped over unchecked. The empty object is settled
        // before the loop, because inside the loop a name must follow; this makes a comma right
        // before '}' an error.
        ++at;
        JsonObject members;
        SkipBlanks();
        if (at < text.size() && text[at] == '}') {
            ++at;
            return Json(std::move(members));
        }
        while (true) {
            SkipBlanks();
            if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
                return Fail("expected a member name in quotes, found " + Describe());
            }
            auto key = String();
            if (!key) return std::nullopt;
            SkipBlanks();
            if (at >= text.size() || text[at] != ':') {
                return Fail("expected ':' after the member name, found " + Describe());
            }
            ++at;
            SkipBlanks();
            auto member = Value(depth);
            if (!member) return std::nullopt;
            members.Set(std::move(*key), std::move(*member));
            SkipBlanks();
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            if (at < text.size() && text[at] == '}') {
                ++at;
                return Json(std::move(members));
            }
            return Fail("expected ',' or '}' after a member, found " + Describe());
        }
    }

    std::optional<Json> Array(int depth) {
        ++at;
        JsonArray items;
        SkipBlanks();
        if (at < text.size() && text[at] == ']') {
            ++at;
            return Json(std::move(items));
        }
        while (true) {
            SkipBlanks();
            auto item = Value(depth);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
            SkipBlanks();
            if (at < text.size() && text[at] == ',') {
                ++at;
                continue;
            }
            if (at < text.size() && text[at] == ']') {
                ++at;
                return Json(std::move(items));
            }
            return Fail("expected ',' or ']' after an item, found " + Describe());
        }
    }

    std::optional<unsigned> HexQuad() {
        unsigned value = 0;
        if (at + 4 > text.size()) return std::nullopt;
        const auto [end, failure] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
        // from_chars stops at the first character that is no hexadecimal digit and still reports
        // success, so "12G4" is caught only by comparing the end.
        if (failure != std::errc() || end != text.data() + at + 4) return std::nullopt;
        at += 4;
        return value;
    }

    // Each limit is the first code that no longer fits one, two or three bytes. The lead byte
    // carries the top bits and each following byte six more: 0xE9 becomes C3 A9.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // "\uXXXX", joining a surrogate pair; a lone surrogate becomes U+FFFD.
    bool Unicode(std::string& out) {
        constexpr unsigned REPLACEMENT = 0xFFFD;
        const auto first = HexQuad();
        if (!first) return false;
        unsigned code = *first;
        if (code >= 0xD800 && code < 0xDC00 && text.substr(at, 2) == "\\u") {
            const std::size_t before = at;
            at += 2;
            const auto second = HexQuad();
            if (second && *second >= 0xDC00 && *second < 0xE000) {
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (*second - 0xDC00);
            } else {
                at = before;
            }
        }
        // Catches a high half left without its partner as well as a low half that came first;
        // neither may be encoded in UTF-8.
        if (code >= 0xD800 && code < 0xE000) code = REPLACEMENT;
        AppendUtf8(out, code);
        return true;
    }

    // Starts on the opening quote, which also decides the closing one; the other kind of quote is
    // plain text inside. On success the position ends just past the closing quote.
    std::optional<std::string> String() {
        const char quote = text[at++];
        std::string out;
        while (true) {
            const std::size_t stop = text.find_first_of(quote == '"' ? "\"\\" : "'\\", at);
            if (stop == std::string_view::npos) {
                at = text.size();
                return Fail("the text ends inside a string");
            }
            out.append(text.substr(at, stop - at));
            at = stop;
            if (text[at] == quote) {
                ++at;
                return out;
            }
            ++at;
            if (at >= text.size()) return Fail("the text ends inside a string");
            const char escape = text[at++];
            switch (escape) {
                case '"':
                case '\'':
                case '\\':
                case '/': out += escape; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                    if (!Unicode(out)) return Fail("expected four hexadecimal digits after \\u");
                    break;
                default: --at; return Fail("unknown escape \\" + Describe().substr(1, 1));
            }
        }
    }

    void SkipDigits() {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    }

    // Checks the grammar by hand to find where the number ends, then converts that stretch. A
    // number without point or exponent stays an integer where it fits; 1.0 and 1e2 become doubles.
    std::optional<Json> Number() {
        const std::size_t start = at;
        if (text[at] == '-') ++at;
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return Fail("expected a digit after '-'");
        if (text[at] == '0') {
            ++at;
        } else {
            SkipDigits();
        }
        bool integral = true;
        if (at < text.size() && text[at] == '.') {
            ++at;
            const std::size_t digits = at;
            SkipDigits();
            if (at == digits) return Fail("expected a digit after the decimal point");
            integral = false;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            const std::size_t digits = at;
            SkipDigits();
            if (at == digits) return Fail("expected a digit in the exponent");
            integral = false;
        }
        const char* first = text.data() + start;
        const char* last = text.data() + at;
        if (integral) {
            std::int64_t signedValue = 0;
            // The signed type comes first, so the unsigned one holds only values above
            // 9223372036854775807. A whole number too large for both, or below the signed range,
            // goes on to be read as a double.
            if (std::from_chars(first, last, signedValue).ec == std::errc()) return Json(signedValue);
            std::uint64_t unsignedValue = 0;
            if (std::from_chars(first, last, unsignedValue).ec == std::errc()) return Json(unsignedValue);
        }
        double number = 0;
        const auto result = std::from_chars(first, last, number);
        // from_chars gives the same error at both ends of the range, so the size of the strtod
        // result tells them apart: 1e-400 comes out near 0, 1e400 as infinity.
        if (result.ec == std::errc::result_out_of_range) {
            // Too small rounds to zero; too large is no number a double can hold.
            if (std::fabs(std::strtod(std::string(first, last).c_str(), nullptr)) < 1) return Json(0.0);
            at = start;
            return Fail("the number is too large");
        }
        return Json(number);
    }

    std::string_view text;
    // A byte offset, never beyond text.size(); substr would throw past that.
    std::size_t at = 0;
};

}  // namespace

// The error is written only on failure, and may be null when the caller does not want it.
std::optional<Json> Json::TryParse(std::string_view text, JsonError* error) {
    Reader reader(text);
    auto document = reader.Document();
    if (!document && error != nullptr) *error = std::move(reader.error);
    return document;
}

}  // namespace base
