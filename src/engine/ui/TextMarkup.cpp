/*
 * Reads tagged text into plain text and runs of one style. ParseMarkup scans for "<...>" and hands
 * each candidate to ApplyTag, which updates the open tags or rejects it, in which case the
 * characters are copied as they stand. After an accepted tag the current style is rebuilt from the
 * open tags, and a run is closed when that style differs. Run bounds are byte offsets into the
 * plain text, so text must be appended before the style is compared.
 */
#include "engine/ui/TextMarkup.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "base/Text.h"
#include "engine/scene/Template.h"

namespace engine::ui {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};
// Names must be in lower case here, because ParseTagColor lowers its input and then compares
// exactly.
constexpr std::array<NamedColor, 20> COLOR_NAMES{{
    {"black", 0x000000},  {"white", 0xFFFFFF},      {"red", 0xFF0000},       {"lightred", 0xFF7F7F},
    {"green", 0x00B000},  {"lightgreen", 0x90EE90}, {"blue", 0x0000FF},      {"lightblue", 0xADD8E6},
    {"yellow", 0xFFFF00}, {"orange", 0xFFA500},     {"cyan", 0x00FFFF},      {"magenta", 0xFF00FF},
    {"purple", 0x800080}, {"pink", 0xFFC0CB},       {"brown", 0xA52A2A},     {"grey", 0x808080},
    {"gray", 0x808080},   {"lightgrey", 0xD3D3D3},  {"lightgray", 0xD3D3D3}, {"gold", 0xFFD700},
}};

// "#rgb" is "#rrggbb" with each digit doubled.
std::optional<Color> TagHexColor(std::string_view digits) {
    if (digits.size() != 3) {
        return HexColor(digits);
    }
    // "F80" becomes "FF8800"; any other length goes to HexColor unchanged.
    const std::string doubled{digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    return HexColor(doubled);
}

// The open tags: one count or stack per kind, so that a closing tag finds the latest of its own name.
struct OpenTags {
    int bold = 0;
    int italic = 0;
    struct Size {
        float scale;
        float offset;
    };
    // The bottom entry is the text's own size. ApplyTag never pops it, so sizes.back() is valid at
    // all times.
    std::vector<Size> sizes{{1, 0}};
    std::vector<Color> colors;
};

// Composes a size with the one around it. Inside {1, 0}, "+4" gives {1, 4}, and "150%" within that
// gives {1.5, 6}: at base 30 that is 51, or 1.5 times 34. An absolute "40" gives {0, 40} and
// ignores the outer size. Trailing characters, as in "40px", and an absolute 0 are refused.
std::optional<OpenTags::Size> ParseSize(std::string_view value, OpenTags::Size outer) {
    if (value.empty()) {
        return std::nullopt;
    }
    const bool percent = value.back() == '%';
    const char sign = value.front();
    const bool relative = !percent && (sign == '+' || sign == '-');
    std::string_view digits = value;
    if (percent) {
        digits.remove_suffix(1);
    }
    if (relative) {
        digits.remove_prefix(1);
    }
    float number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0) {
        return std::nullopt;
    }
    if (percent) {
        return OpenTags::Size{outer.scale * number / 100, outer.offset * number / 100};
    }
    if (relative) {
        return OpenTags::Size{outer.scale, outer.offset + (sign == '+' ? number : -number)};
    }
    return number > 0 ? std::optional(OpenTags::Size{0, number}) : std::nullopt;
}

std::string_view Unquoted(std::string_view value) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Applies one tag's text (between "<" and ">"); false when it is no tag this markup knows, which then stays as
// text. A line break is written into plain.
bool ApplyTag(std::string_view body, OpenTags& open, std::string& plain) {
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) {
        body.remove_prefix(1);
    }
    const std::size_t equals = body.find('=');
    const std::string name = base::ToLower(body.substr(0, equals));
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? Unquoted(body.substr(equals + 1)) : std::string_view();
    // Rejections come before any change to open or plain, so a tag that stays as text has no
    // effect on the style.
    if (closing && hasValue) {
        return false;
    }
    if (name == "br" || name == "br/" || name == "br /") {
        if (closing || hasValue) {
            return false;
        }
        plain += '\n';
        return true;
    }
    if (name == "b" || name == "i") {
        // A count rather than a flag: in "<b><b>x</b>y</b>" the y is still bold, since the first
        // closing tag only lowers the depth from 2 to 1.
        int& depth = name == "b" ? open.bold : open.italic;
        if (hasValue || (closing && depth == 0)) {
            return false;
        }
        depth += closing ? -1 : 1;
        return true;
    }
    if (name == "size") {
        if (closing) {
            if (open.sizes.size() <= 1) {
                return false;
            }
            open.sizes.pop_back();
            return true;
        }
        const auto size = ParseSize(value, open.sizes.back());
        if (!size) {
            return false;
        }
        open.sizes.push_back(*size);
        return true;
    }
    if (name == "color" || name == "colour") {
        if (closing) {
            if (open.colors.empty()) {
                return false;
            }
            open.colors.pop_back();
            return true;
        }
        const auto color = ParseTagColor(value);
        if (!color) {
            return false;
        }
        open.colors.push_back(*color);
        return true;
    }
    return false;
}

MarkupRun RunOf(const OpenTags& open, std::size_t begin) {
    MarkupRun run;
    run.begin = run.end = begin;
    run.bold = open.bold > 0;
    run.italic = open.italic > 0;
    run.sizeScale = open.sizes.back().scale;
    run.sizeOffset = open.sizes.back().offset;
    if (!open.colors.empty()) {
        run.color = open.colors.back();
    }
    return run;
}

// Leaves the bounds out, as only a change of style may end a run.
bool SameStyle(const MarkupRun& a, const MarkupRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.sizeScale == b.sizeScale && a.sizeOffset == b.sizeOffset &&
           a.color == b.color;
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.front() == '#') {
        return TagHexColor(text.substr(1));
    }
    if (text.front() == '@') {
        Color color;
        // The theme name is passed on in the letter case it was written in, unlike the table names
        // below.
        return Theme::FindColor(text.substr(1), color) ? std::optional(color) : std::nullopt;
    }
    const std::string lower = base::ToLower(text);
    for (const NamedColor& named : COLOR_NAMES) {
        if (named.name == lower) {
            return Color::Rgb(named.rgb);
        }
    }
    return std::nullopt;
}

Markup ParseMarkup(std::string_view text) {
    Markup markup;
    OpenTags open;
    MarkupRun run = RunOf(open, 0);
    // Closes the run so far when the style changes, dropping it when it is empty.
    auto restyle = [&] {
        // The next run begins exactly where this one ends, which keeps the runs free of gaps. For
        // "<b></b>" both changes happen at the same offset, so the empty bold run is dropped.
        MarkupRun next = RunOf(open, markup.plain.size());
        if (SameStyle(next, run)) {
            return;
        }
        run.end = markup.plain.size();
        if (run.end > run.begin) {
            markup.runs.push_back(run);
        }
        run = next;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t tag = text.find('<', at);
        const std::size_t close = tag == std::string_view::npos ? tag : text.find('>', tag + 1);
        const std::size_t nextOpen = tag == std::string_view::npos ? tag : text.find('<', tag + 1);
        markup.plain += text.substr(at, tag == std::string_view::npos ? std::string_view::npos : tag - at);
        if (tag == std::string_view::npos) {
            break;
        }
        // In "a < b <i>c</i>" the first "<" meets another "<" before any ">", so it is kept as
        // text and the scan resumes one character later, where "<i>" is still found.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            markup.plain += '<';  // no ">" before the next "<": a plain character
            at = tag + 1;
            continue;
        }
        const std::size_t plainBefore = markup.plain.size();
        if (ApplyTag(text.substr(tag + 1, close - tag - 1), open, markup.plain)) {
            // A line break adds to the plain text and leaves the style alone, so the current run
            // simply grows over it.
            if (markup.plain.size() == plainBefore) {
                restyle();
            }
        } else {
            markup.plain += text.substr(tag, close - tag + 1);
        }
        at = close + 1;
    }
    run.end = markup.plain.size();
    // Empty text still yields one empty run in the default style, so runs always has an entry.
    if (run.end > run.begin || markup.runs.empty()) {
        markup.runs.push_back(run);
    }
    return markup;
}

}  // namespace engine::ui
