// Reads a story script into its syntax tree: nodes of statements, with the place of each for messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/story/compiler/StorySyntax.h"

namespace story {

class StoryParser {
public:
    StoryParser(std::string_view source, std::string_view fileName);
    // Raises StoryError at the first mistake.
    std::vector<NodeSyntax> Parse();

    // The mistake at a place of this source, as StoryError.
    [[noreturn]] void Fail(Position at, const std::string& message) const;

private:
    struct SourceLine {
        std::string text;  // trimmed
        int number = 0;
        int column = 0;  // of the first character that is not blank
    };

    Block ParseBlock(bool& endedByEnd);
    Statement ParseStatement();
    Statement ParseIf();
    Statement ParseChoose();
    Choice ParseChoice(const SourceLine& line);
    Position At(const SourceLine& line, std::size_t offset = 0) const;
    bool IsBlockEnd(const SourceLine& line) const;

    std::string fileName;
    std::vector<std::string> rawLines;
    std::vector<SourceLine> lines;  // without blank lines and comments
    std::size_t next = 0;
    int depth = 0;  // of the "if" and "choose" being read
};

}  // namespace story
