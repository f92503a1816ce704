/*
 * Goes through a text once from left to right and replaces the tags it knows, with nothing for
 * StripRichText and with ANSI escapes for RichTextToAnsi. Transform walks the text, ReadTag judges
 * whether a '<' starts a tag, and the function passed in supplies the replacement; other
 * characters are copied as they are. A Tag only views the input, so the input must outlive the
 * pass.
 */
#include "base/RichText.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "base/Text.h"

namespace base {

namespace {

struct Colour {
    int red, green, blue;
};

struct NamedColour {
    std::string_view name;
    Colour colour;
};

constexpr std::array<NamedColour, 21> COLOURS{{
    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},       {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},
    {"darkblue", {0, 0, 160}},      {"gray", {128, 128, 128}},   {"green", {0, 128, 0}},     {"grey", {128, 128, 128}},
    {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},       {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},
    {"navy", {0, 0, 128}},          {"olive", {128, 128, 0}},    {"orange", {255, 165, 0}},  {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},           {"silver", {192, 192, 192}}, {"teal", {0, 128, 128}},    {"white", {255, 255, 255}},
    {"yellow", {255, 255, 0}},
}};

// A style tag and the ANSI codes that turn it on and off.
struct Style {
    std::string_view name;
    std::string_view on, off;
};

// Each off code ends its own style alone, so tags may overlap: closing b while i is open leaves
// the italics on.
constexpr std::array<Style, 4> STYLES{{{"b", "1", "22"}, {"i", "3", "23"}, {"u", "4", "24"}, {"s", "9", "29"}}};

std::optional<int> Hex(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // from_chars stops at the first character that is no digit; without the end check "1g" would
    // pass as 1.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<Colour> ParseColour(std::string_view text) {
    // The length check keeps a lone quote mark from counting as both ends.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    if (text.starts_with('#')) {
        const std::string_view digits = text.substr(1);
        // With 4 or 8 digits the last part is accepted but not read.
        if (digits.size() == 3 || digits.size() == 4) {
            const auto r = Hex(digits.substr(0, 1)), g = Hex(digits.substr(1, 1)), b = Hex(digits.substr(2, 1));
            // Times 17 doubles the digit: f is 15 * 17 = 255, the same as ff.
            if (r && g && b) return Colour{*r * 17, *g * 17, *b * 17};
        } else if (digits.size() == 6 || digits.size() == 8) {
            const auto r = Hex(digits.substr(0, 2)), g = Hex(digits.substr(2, 2)), b = Hex(digits.substr(4, 2));
            if (r && g && b) return Colour{*r, *g, *b};
        }
        return std::nullopt;
    }
    for (const NamedColour& named : COLOURS) {
        if (EqualsIgnoreCase(named.name, text)) return named.colour;
    }
    return std::nullopt;
}

struct Tag {
    bool closing = false;
    std::string_view name;
    std::string_view value;
    std::size_t length = 0;
};

// The tag at the start of text, which begins with '<', when it is one of ours.
std::optional<Tag> ReadTag(std::string_view text) {
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    Tag tag;
    tag.length = close + 1;
    std::string_view inside = text.substr(1, close - 1);
    tag.closing = inside.starts_with('/');
    if (tag.closing) inside.remove_prefix(1);
    const std::size_t equals = inside.find('=');
    tag.name = inside.substr(0, equals);
    if (equals != std::string_view::npos) {
        // A closing tag with a value is plain text.
        if (tag.closing) return std::nullopt;
        tag.value = inside.substr(equals + 1);
    }
    const bool isStyle = std::any_of(STYLES.begin(), STYLES.end(),
                                     [&](const Style& style) { return EqualsIgnoreCase(style.name, tag.name); });
    const bool takesValue = EqualsIgnoreCase(tag.name, "color") || EqualsIgnoreCase(tag.name, "size");
    // A style takes no value; color and size need one unless they close.
    if (isStyle && equals == std::string_view::npos) return tag;
    if (takesValue && (tag.closing || !tag.value.empty())) return tag;
    return std::nullopt;
}

std::string Escape(std::string_view codes) {
    return "\x1b[" + std::string(codes) + "m";
}

std::string ColourCodes(const Colour& colour) {
    return "38;2;" + std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" +
           std::to_string(colour.blue);
}

// Rewrites each of our tags with the function and copies the rest.
template <typename Rewrite>
std::string Transform(std::string_view text, Rewrite rewrite) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '<') {
            if (const auto tag = ReadTag(text.substr(at))) {
                out += rewrite(*tag);
                at += tag->length;
                continue;
            }
        }
        // A '<' that starts no tag is copied alone and the search goes on right behind it, so a
        // tag after a stray '<' is still found.
        out += text[at++];
    }
    return out;
}

}  // namespace

std::string StripRichText(std::string_view text) {
    return Transform(text, [](const Tag&) { return std::string(); });
}

std::string RichTextToAnsi(std::string_view text) {
    // Colours nest: closing one brings back the one outside it.
    std::vector<std::string> colours;
    bool changed = false;
    std::string out = Transform(text, [&](const Tag& tag) -> std::string {
        for (const Style& style : STYLES) {
            if (EqualsIgnoreCase(style.name, tag.name)) {
                changed = true;
                return Escape(tag.closing ? style.off : style.on);
            }
        }
        if (!EqualsIgnoreCase(tag.name, "color")) return {};
        if (!tag.closing) {
            const auto colour = ParseColour(tag.value);
            // An unknown colour still takes a place on the stack, repeating the outer colour or
            // the terminal's default (39), so that its closing tag removes its own entry and not
            // the outer one.
            colours.push_back(colour ? ColourCodes(*colour) : (colours.empty() ? "39" : colours.back()));
            changed = true;
            return Escape(colours.back());
        }
        // A closing tag without an open colour is dropped and writes no escape.
        if (colours.empty()) return {};
        colours.pop_back();
        return Escape(colours.empty() ? "39" : colours.back());
    });
    // The reset keeps a tag left open from styling what the terminal prints next; text that got no
    // style or colour stays free of added escapes.
    if (changed) out += Escape("0");
    return out;
}

}  // namespace base
