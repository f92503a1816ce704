/*
 * Expands a pattern in one left-to-right pass, appending plain characters and formatted arguments
 * to one output string. FormatArgs hands each unpaired opening brace to ReadItem, which only
 * parses and reports how many characters it used; the text then comes from FormatValue and the
 * padding from Align. No state is kept between calls.
 */
#include "base/Format.h"

#include <optional>

#include "base/NumberFormat.h"
#include "base/Text.h"

namespace base {

namespace {

constexpr int MAX_WIDTH = 10000;  // a wider alignment is surely a typo, and would allocate without need

// "{index[,width][:format]}" read from the text after its opening brace.
struct Item {
    std::size_t index = 0;
    int width = 0;  // negative pads on the right
    std::string_view format;
    std::size_t length = 0;  // from the opening brace to the closing one, both included
};

void SkipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && text[at] == ' ') ++at;
}

// The limit is tested after each digit, so a long run cannot overflow: with 10000, "12345" is
// given up at its fifth digit. No digit at all also gives nothing.
std::optional<std::size_t> ReadNumber(std::string_view text, std::size_t& at, std::size_t limit) {
    const std::size_t start = at;
    std::size_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + static_cast<std::size_t>(text[at] - '0');
        if (value > limit) return std::nullopt;
        ++at;
    }
    if (at == start) return std::nullopt;
    return value;
}

// The item at the start of text (which begins with '{'), or nothing when it is malformed.
std::optional<Item> ReadItem(std::string_view text) {
    Item item;
    std::size_t at = 1;
    SkipBlanks(text, at);
    const auto index = ReadNumber(text, at, MAX_WIDTH);
    if (!index) return std::nullopt;
    item.index = *index;
    SkipBlanks(text, at);
    if (at < text.size() && text[at] == ',') {
        ++at;
        SkipBlanks(text, at);
        const bool left = at < text.size() && text[at] == '-';
        if (left) ++at;
        const auto width = ReadNumber(text, at, MAX_WIDTH);
        if (!width) return std::nullopt;
        item.width = left ? -static_cast<int>(*width) : static_cast<int>(*width);
        SkipBlanks(text, at);
    }
    if (at < text.size() && text[at] == ':') {
        // An opening brace inside the format makes the item malformed. In "{1:000}" the colon is
        // at 2 and the closing brace at 6, so the format is the 3 characters from 3 on and the
        // length is 7.
        const std::size_t close = text.find_first_of("{}", at + 1);
        if (close == std::string_view::npos || text[close] != '}') return std::nullopt;
        item.format = text.substr(at + 1, close - at - 1);
        at = close;
    }
    if (at >= text.size() || text[at] != '}') return std::nullopt;
    item.length = at + 1;
    return item;
}

// A negative width pads after the text: "abc" at -8 gets five blanks. Longer text is never cut.
void Align(std::string& out, std::string text, int width) {
    const std::size_t length = CodePointLength(text);
    const auto wanted = static_cast<std::size_t>(width < 0 ? -width : width);
    const std::string padding(length < wanted ? wanted - length : 0, ' ');
    out += width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    switch (value.kind) {
        case FormatArg::Kind::Text: return std::string(value.text);
        case FormatArg::Kind::Bool: return value.boolValue ? "True" : "False";
        default: return FormatNumeric(value, format);
    }
}

std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    std::size_t at = 0;
    while (at < pattern.size()) {
        const char c = pattern[at];
        // Pairs are taken before items, or the argument inside "{{0}}" would be filled in instead
        // of giving "{0}".
        const bool doubled = at + 1 < pattern.size() && pattern[at + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            at += 2;
            continue;
        }
        if (c == '{') {
            const auto item = ReadItem(pattern.substr(at));
            if (item && item->index < args.size()) {
                Align(out, FormatValue(args[item->index], item->format), item->width);
                at += item->length;
                continue;
            }
            if (item) {
                // Copied whole, so that its closing brace cannot pair with a following one: with
                // one argument, "{5}}" stays as written.
                out += pattern.substr(at, item->length);
                at += item->length;
                continue;
            }
        }
        // Only the brace of a malformed item is written here and scanning resumes after it, so "{x
        // {0}" with 5 gives "{x 5".
        out += c;
        ++at;
    }
    return out;
}

// Decimals outside 0 to 99 are clamped, so -1 formats as "N0".
std::string FormatNumber(double value, int decimals) {
    return FormatValue(value, "N" + std::to_string(std::clamp(decimals, 0, 99)));
}

}  // namespace base
