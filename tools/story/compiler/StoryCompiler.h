// Compiles a story script (docs/story-scripts.md) into a dialogue program and its base string table. Line ids
// are made from the node and the line's own text, so adding or moving other lines keeps them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/Program.h"
#include "dialogue/VrellProgram.h"

namespace story {

// A mistake in a script, where it is and the line it is on.
struct Mistake {
    std::string file;
    int line = 0;    // from 1
    int column = 0;  // from 1
    std::string message;
    std::string sourceLine;

    // "file:line:column: message", then the line, then a caret under the column.
    std::string Describe() const;
};

class StoryError : public std::runtime_error {
public:
    explicit StoryError(Mistake mistake) : std::runtime_error(mistake.Describe()), mistake(std::move(mistake)) {}
    const Mistake& Where() const { return mistake; }

private:
    Mistake mistake;
};

struct CompiledStory {
    dialogue::Program program;
    std::vector<std::pair<std::string, std::string>> lines;  // string id and text, in script order

    // The base string table: CSV with the columns "id" and "text".
    std::string StringTableCsv() const;
    dialogue::StringTable Strings() const;
};

// Raises StoryError for the first mistake.
CompiledStory CompileStory(std::string_view source, std::string_view fileName);

// The script asset the game loads: the program, the base table in baseLanguage and the translations given.
dialogue::VrellProgram MakeScriptAsset(const CompiledStory& story, std::string baseLanguage,
                                       std::vector<dialogue::VrellTranslation> translations = {});

}  // namespace story
