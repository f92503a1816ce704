// Colour variants: one SVG yields several pictures by swapping colours at build time, so that skin tones, hair
// tints, day and night or a button's colours need no copied files. A table maps each variant to its
// substitutions: {"lagoon": {"#FF4F7B": "#12B5C9"}, "coral": {}}. A picture's table is the file beside it
// (name.variants.json), or else one that its folder's variants.json shares among the pictures whose names match
// a pattern: {"tables": {"hair": {...}}, "pictures": {"hair_*": "hair"}}.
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

// Where a picture's table is kept; no file when the picture has none.
struct VariantTable {
    std::filesystem::path file;  // name.variants.json, or the folder's variants.json
    std::string name;            // the table's name in the folder's file; empty for a file of the picture's own

    bool Exists() const { return !file.empty(); }
    auto operator<=>(const VariantTable&) const = default;
};

// The folder's shared tables and which pictures take them, read once and checked: every pattern must name one of
// its tables. A folder without a variants.json shares none.
class FolderVariants {
public:
    explicit FolderVariants(const std::filesystem::path& folder);

    // The file beside the picture wins; otherwise the first pattern, in the file's order, that the name matches.
    VariantTable Find(const std::string& picture) const;

private:
    std::filesystem::path folder;
    std::filesystem::path shared;                               // empty when the folder shares no tables
    std::vector<std::pair<std::string, std::string>> patterns;  // a name pattern and its table
};

// The table of one picture of a folder; for a single look-up, as FolderVariants(folder).Find(picture).
VariantTable FindVariantTable(const std::filesystem::path& folder, const std::string& picture);

// Whether the picture's name matches a pattern, where '*' stands for any run of characters and '?' for one.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The variants of a table, in its order; the picture as drawn when there is no table.
std::vector<Variant> ReadVariants(const VariantTable& table);

// The logical name of a variant of a picture: "button" and "lagoon" give "button_lagoon".
std::string VariantName(const std::string& picture, const Variant& variant);

// The SVG with every colour of the variant replaced, in one pass, so that swapping two colours works. Colours are
// matched as #rrggbb or #rgb, ignoring case, and only as whole tokens.
std::string Recolour(std::string_view svg, const Variant& variant);

}  // namespace content
