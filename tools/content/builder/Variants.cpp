/*
 * Finds which colour table a picture takes, reads that table into variants and rewrites the SVG
 * text for each. The path runs from FolderVariants::Find, which gives a VariantTable, through
 * ReadVariants to VariantName and Recolour, which are called once for each variant. Colours pass
 * through NormalColour both when a table is read and when an SVG is scanned, so the two sides can
 * be compared as plain strings.
 */
#include "tools/content/builder/Variants.h"

#include <algorithm>
#include <cctype>

#include "base/Text.h"
#include "tools/content/builder/JsonFile.h"

namespace content {

namespace {

constexpr std::string_view TABLE_SUFFIX = ".variants.json";
constexpr std::string_view SHARED_FILE = "variants.json";

bool IsHexDigit(char c) {
    // The cast matters: isxdigit is undefined for negative values, which a plain char may hold for
    // bytes beyond ASCII.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// "#abc" and "#AABBCC" both give "#aabbcc"; anything else gives an empty string.
std::string NormalColour(std::string_view text) {
    // A lone "#" passes this test, since there is nothing after it to fail, and is turned away by
    // the size checks below.
    if (text.empty() || text[0] != '#' || !std::all_of(text.begin() + 1, text.end(), IsHexDigit)) {
        return {};
    }
    // The size includes the '#'. Each digit of the short form is doubled, so "#1aF" becomes
    // "#11aaff".
    if (text.size() == 4) {
        return base::LowerAscii(std::string{'#', text[1], text[1], text[2], text[2], text[3], text[3]});
    }
    return text.size() == 7 ? base::LowerAscii(text) : std::string();
}

bool IsVariantName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; });
}

// "url(#a1)" and href="#bad" name elements, not colours.
bool IsReference(std::string_view svg, std::size_t hash) {
    // Only the characters right before the '#' decide: fill="#bad" ends in fill=" and so stays a
    // colour, though "bad" could be an id too.
    const std::string_view before = svg.substr(0, hash);
    return before.ends_with('(') || before.ends_with("href=\"") || before.ends_with("href='");
}

bool IsPattern(std::string_view pattern) {
    return !pattern.empty() && std::all_of(pattern.begin(), pattern.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '*' || c == '?';
    });
}

std::vector<Variant> ParseTable(const JsonValue& table) {
    std::vector<Variant> variants;
    for (const auto& [name, swaps] : table.Members()) {
        if (!IsVariantName(name)) {
            swaps.Fail("is not a variant name (letters, digits, '_' and '-')");
        }
        // A variant without swaps, such as "coral" in {"coral": {}}, is kept: it gives the
        // unchanged picture under a name of its own.
        Variant variant{name, {}};
        for (const auto& [from, to] : swaps.Members()) {
            const std::string source = NormalColour(from);
            const std::string target = NormalColour(to.AsString());
            if (source.empty() || target.empty()) {
                to.Fail("should map a colour \"#rrggbb\" to another");
            }
            variant.colours.emplace_back(source, target);
        }
        variants.push_back(std::move(variant));
    }
    if (variants.empty()) {
        table.Fail("names no variant");
    }
    return variants;
}

}  // namespace

FolderVariants::FolderVariants(const std::filesystem::path& folder) : folder(folder) {
    const std::filesystem::path file = folder / SHARED_FILE;
    // Without the shared file both shared and patterns stay empty, and Find can only give a
    // picture's own table or none.
    if (!std::filesystem::exists(file)) {
        return;
    }
    shared = file;
    const JsonFile json = JsonFile::Read(file);
    const JsonValue root = json.Root();
    root.ExpectOnly({"tables", "pictures"});
    const JsonValue tables = root.Get("tables");
    for (const auto& [pattern, table] : root.Get("pictures").Members()) {
        if (!IsPattern(pattern)) {
            table.Fail("is not a name pattern (letters, digits, '_', '-', '*' and '?')");
        }
        const std::string name = table.AsString();
        // Checked while reading, so a wrong table name is reported even if no picture ever matches
        // the pattern.
        if (!tables.Find(name)) {
            table.Fail("names no table of \"tables\"");
        }
        patterns.emplace_back(pattern, name);
    }
}

VariantTable FolderVariants::Find(const std::string& picture) const {
    const std::filesystem::path beside = folder / (picture + std::string(TABLE_SUFFIX));
    if (std::filesystem::exists(beside)) {
        return {beside, ""};
    }
    // Order decides between overlapping patterns: with "hair_*" listed before "hair_long*", the
    // picture "hair_long1" takes the table of "hair_*".
    const auto match = std::find_if(patterns.begin(), patterns.end(),
                                    [&](const auto& entry) { return MatchesPattern(entry.first, picture); });
    return match == patterns.end() ? VariantTable{} : VariantTable{shared, match->second};
}

VariantTable FindVariantTable(const std::filesystem::path& folder, const std::string& picture) {
    return FolderVariants(folder).Find(picture);
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // Greedy with one step back: on a mismatch, the last '*' takes one more character.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            // For "a*b" and "abab", the star first takes nothing and "b" matches too early, with
            // name left over. The star then takes "b", then "ba", after which the last "b" matches
            // and both strings end together.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end match an empty run. Other leftovers mean the name was too short, as
    // with "a?" and "a".
    return p == pattern.size();
}

std::vector<Variant> ReadVariants(const VariantTable& table) {
    if (!table.Exists()) {
        // One nameless variant without swaps lets callers loop in the same way with or without a
        // table: VariantName then returns the picture's name and Recolour a plain copy.
        return {Variant{}};
    }
    const JsonFile file = JsonFile::Read(table.file);
    // A picture's own file is the table itself, while the shared file holds its tables by name
    // under "tables".
    return ParseTable(table.name.empty() ? file.Root() : file.Root().Get("tables").Get(table.name));
}

std::string VariantName(const std::string& picture, const Variant& variant) {
    return variant.name.empty() ? picture : picture + "_" + variant.name;
}

std::string Recolour(std::string_view svg, const Variant& variant) {
    if (variant.colours.empty()) {
        return std::string(svg);
    }
    std::string result;
    result.reserve(svg.size());
    std::size_t i = 0;
    while (i < svg.size()) {
        if (svg[i] != '#') {
            result += svg[i++];
            continue;
        }
        // The token takes in every hex digit that follows, so "#aabbccdd" is one token of eight
        // digits. It is no colour to NormalColour and is copied whole, rather than having its
        // first six digits swapped.
        std::size_t end = i + 1;
        while (end < svg.size() && IsHexDigit(svg[end])) ++end;
        const std::string_view token = svg.substr(i, end - i);
        const std::string colour = IsReference(svg, i) ? std::string() : NormalColour(token);
        const auto swap = std::find_if(variant.colours.begin(), variant.colours.end(),
                                       [&](const auto& entry) { return entry.first == colour; });
        // Tokens that are not swapped keep their spelling, while a swapped "#F00" comes out in the
        // six-digit lower-case form of the table.
        if (colour.empty() || swap == variant.colours.end()) {
            result += token;
        } else {
            result += swap->second;
        }
        // Goes on after the source token, so the inserted colour is never scanned. With "#111111"
        // and "#222222" mapped to each other, neither is swapped back.
        i = end;
    }
    return result;
}

}  // namespace content
