// A compiled script asset: one serialised program and the text of its lines as string tables, a base table and
// one per translation language. Stored as one file of bytes (see docs/story-scripts.md for its layout).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Maps.h"
#include "dialogue/Program.h"

namespace dialogue {

struct VrellTranslation {
    std::string languageName;
    std::optional<std::string> text;  // nothing when the text resource is missing
};

struct VrellProgram {
    std::string compiledProgram;
    std::optional<std::string> baseLocalisationStringTable;
    std::string baseLocalizationId;
    std::vector<VrellTranslation> localizations;

    // The program; malformed bytes raise a format error.
    Program GetProgram() const { return Program::Parse(compiledProgram); }
    // The table to read for a language: the first translation named exactly so, unless its text is missing or
    // empty; otherwise the base table (empty when it too is missing).
    std::string_view StringTableFor(std::string_view language) const;

    static VrellProgram Parse(std::string_view bytes);
    std::string Serialize() const;
};

// Line string id to line text.
using StringTable = std::unordered_map<std::string, std::string, base::TextHash, base::TextEqual>;

// Adds the records of a CSV table with the columns "id" and "text" (found by name, in any order; other columns
// ignored; blank lines skipped). A missing column raises a format error; an id already held raises an argument
// error, and the records before it stay.
void ReadStringTable(std::string_view csv, StringTable& strings);

}  // namespace dialogue
