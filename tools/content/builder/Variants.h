// Colour variants: one SVG yields several pictures by swapping colours at build time, so that skin tones, hair
// tints, day and night or a button's colours need no copied files. The table beside a picture (name.variants.json)
// maps each variant to its substitutions: {"lagoon": {"#FF4F7B": "#12B5C9"}, "coral": {}}.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

struct Variant {
    std::string name;                                          // empty for the picture as drawn
    std::vector<std::pair<std::string, std::string>> colours;  // "#rrggbb" to "#rrggbb", lower case
};

// The variants of a table, in its order; the picture as drawn when there is no table (an empty path).
std::vector<Variant> ReadVariants(const std::filesystem::path& table);

// The logical name of a variant of a picture: "button" and "lagoon" give "button_lagoon".
std::string VariantName(const std::string& picture, const Variant& variant);

// The SVG with every colour of the variant replaced, in one pass, so that swapping two colours works. Colours are
// matched as #rrggbb or #rgb, ignoring case, and only as whole tokens.
std::string Recolour(std::string_view svg, const Variant& variant);

}  // namespace content
