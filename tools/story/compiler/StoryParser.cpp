/*
 * Reads a story script by recursive descent over its lines, not its characters. The constructor
 * splits the source, checks its encoding and keeps the trimmed lines that matter; Parse then walks
 * them through the shared cursor `next`, which moves only forward. Blocks and statements call each
 * other, and a block stops in front of a line it does not own, which its caller then accepts or
 * rejects. Conditions and values stay plain text with their place. The first mistake throws, so
 * there is no recovery, and one parser serves one Parse.
 */
#include "tools/story/compiler/StoryParser.h"

#include "base/Text.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace story {

namespace {

bool Keyword(std::string_view text, std::string_view word) {
    // The word must end the text or be followed by a blank, so "set $a = 1" is a statement while
    // "settle down" stays a spoken line.
    return text == word || (text.starts_with(word) && text.size() > word.size() &&
                            (text[word.size()] == ' ' || text[word.size()] == '\t'));
}

std::string_view After(std::string_view text, std::size_t count) {
    // The clamp matters because substr throws when it starts past the end. The result is still a
    // view into the caller's characters, and callers subtract pointers to get columns from it.
    return base::Trim(text.substr(std::min(count, text.size())));
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsNameCharacter);
}

// The first character outside double quotes that is `wanted`, or npos.
std::size_t FindOutsideQuotes(std::string_view text, char wanted) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Inside quotes a backslash hides the next character, so \" does not close the string. In
        // `$a == "x:y": Hi` the search for ':' therefore finds the second colon.
        if (text[i] == '\\' && quoted) {
            ++i;
        } else if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && text[i] == wanted) {
            return i;
        }
    }
    return std::string_view::npos;
}

// Where the text stops being UTF-8, or npos. Programs keep their texts as UTF-8, and a reader refuses others.
std::size_t FirstInvalidUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives just the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
        // in this place gives 0 and is reported.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Checking one character at a time is what yields the offset of the first bad one. The
        // size test comes first because substr would quietly shorten a sequence cut off by the
        // line's end.
        if (length == 0 || at + static_cast<std::size_t>(length) > text.size() ||
            !base::IsValidUtf8(text.substr(at, static_cast<std::size_t>(length)))) {
            return at;
        }
        at += static_cast<std::size_t>(length);
    }
    return std::string_view::npos;
}

}  // namespace

std::string Mistake::Describe() const {
    std::string text = file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
    if (!sourceLine.empty()) {
        text += "\n    " + sourceLine + "\n    ";
        // Pads with column - 1 characters, so column 5 gets four. Tabs are copied as tabs to keep
        // the caret aligned at any tab width.
        for (int i = 1; i < column && i <= static_cast<int>(sourceLine.size()); ++i) {
            text += sourceLine[static_cast<std::size_t>(i - 1)] == '\t' ? '\t' : ' ';
        }
        text += "^";
    }
    return text;
}

StoryParser::StoryParser(std::string_view source, std::string_view fileName) : fileName(fileName) {
    rawLines = base::Split(source, '\n');
    for (std::size_t i = 0; i < rawLines.size(); ++i) {
        std::string& raw = rawLines[i];
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Runs on every line before comments are dropped, so bad bytes in a comment are refused
        // too. Fail can already quote the line because rawLines is filled.
        if (const std::size_t bad = FirstInvalidUtf8(raw); bad != std::string_view::npos) {
            Fail({static_cast<int>(i) + 1, static_cast<int>(bad) + 1}, "The script is not UTF-8 from here on");
        }
        const std::string_view trimmed = base::Trim(raw);
        if (trimmed.empty() || trimmed.starts_with("//")) continue;
        // Works because `trimmed` points into `raw`: two leading blanks give column 3. It has to
        // be computed before the text is copied into its own string.
        const auto column = static_cast<int>(trimmed.data() - raw.data()) + 1;
        lines.push_back({std::string(trimmed), static_cast<int>(i) + 1, column});
    }
}

void StoryParser::Fail(Position at, const std::string& message) const {
    Mistake mistake{fileName, at.line, at.column, message, {}};
    // A place outside the source still raises the error, but with no source line, and Describe
    // then leaves out the quote and caret.
    if (at.line >= 1 && at.line <= static_cast<int>(rawLines.size())) {
        mistake.sourceLine = rawLines[static_cast<std::size_t>(at.line - 1)];
    }
    throw StoryError(std::move(mistake));
}

// Turns an offset in the trimmed text into a source column: offset 3 in a line that starts at
// column 5 is column 8.
Position StoryParser::At(const SourceLine& line, std::size_t offset) const {
    return {line.number, line.column + static_cast<int>(offset)};
}

std::vector<NodeSyntax> StoryParser::Parse() {
    std::vector<NodeSyntax> nodes;
    while (next < lines.size()) {
        const SourceLine& header = lines[next];
        if (!header.text.starts_with("===")) Fail(At(header), "Expected a node, such as \"=== Start\"");
        NodeSyntax node;
        node.name = std::string(After(header.text, 3));
        // Steps over "===" and one space, so the name in "=== Start" is placed at column 5.
        node.at = At(header, 3 + (header.text.size() > 3 && header.text[3] == ' ' ? 1 : 0));
        if (!IsName(node.name)) Fail(node.at, "A node's name is made of letters, digits, \"_\" and \".\"");
        ++next;
        // Tags count only directly below the header. Further down, the same words would be read as
        // a spoken line.
        if (next < lines.size() && Keyword(lines[next].text, "tags:")) {
            node.tags = base::Split(After(lines[next].text, 5), ' ', base::Pieces::SkipEmpty);
            ++next;
        }
        bool endedByEnd = false;
        node.body = ParseBlock(endedByEnd);
        // ParseBlock also stops at "end", "elif", "else" and options, none of which has an owner
        // at this level. Only a header or the end of the script may follow a node's body.
        if (next < lines.size() && !lines[next].text.starts_with("===")) {
            Fail(At(lines[next]),
                 endedByEnd ? "This \"end\" closes nothing" : "This belongs to no \"if\" or \"choose\"");
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Tells which lines ParseBlock leaves to its caller. "->" is exempt from the dash rule because a
// jump is a statement inside the block. A new keyword that closes or divides blocks has to be
// added here, or ParseStatement will take it for spoken text.
bool StoryParser::IsBlockEnd(const SourceLine& line) const {
    const std::string_view text = line.text;
    return text.starts_with("===") || text == "end" || Keyword(text, "elif") || text == "else" ||
           (text.starts_with("-") && !text.starts_with("->"));
}

// Reads statements up to a line that ends the block, possibly none. That line is not consumed: on
// "end" the flag is set and the caller must step over it.
Block StoryParser::ParseBlock(bool& endedByEnd) {
    Block block;
    endedByEnd = false;
    while (next < lines.size() && !IsBlockEnd(lines[next])) block.push_back(ParseStatement());
    endedByEnd = next < lines.size() && lines[next].text == "end";
    return block;
}

Statement StoryParser::ParseStatement() {
    const SourceLine& line = lines[next];
    const std::string_view text = line.text;
    Statement statement;
    statement.at = At(line);
    if (Keyword(text, "if") || text == "choose") {
        // Tested before counting, so 100 open blocks pass and the 101st fails. `next` still points
        // at the opening line here, since ParseIf and ParseChoose read it themselves.
        if (depth == MAX_NESTING) Fail(At(line), NESTED_TOO_DEEPLY);
        ++depth;
        statement = Keyword(text, "if") ? ParseIf() : ParseChoose();
        --depth;
        return statement;
    }
    ++next;
    if (text == "stop") {
        statement.kind = Statement::Kind::Stop;
    } else if (Keyword(text, "set")) {
        statement.kind = Statement::Kind::Set;
        const std::string_view rest = After(text, 3);
        // The first "=" divides the statement, so "set $a = $b == 2" assigns the value "$b == 2".
        const std::size_t equals = rest.find('=');
        const std::string_view variable = base::Trim(rest.substr(0, std::min(equals, rest.size())));
        const auto variableAt = static_cast<std::size_t>(rest.data() - text.data());
        // starts_with must come first: on an empty variable substr(1) would throw
        // std::out_of_range instead of reporting a mistake with its place.
        if (!variable.starts_with('$') || !IsName(variable.substr(1))) {
            Fail(At(line, variableAt), "\"set\" takes a variable, such as \"set $met_mia = true\"");
        }
        if (equals == std::string_view::npos || base::Trim(rest.substr(equals + 1)).empty()) {
            Fail(At(line, variableAt + variable.size()), "Expected \"=\" and a value after the variable");
        }
        const std::string_view value = base::Trim(rest.substr(equals + 1));
        statement.text = {std::string(variable), At(line, variableAt)};
        statement.expression = {std::string(value), At(line, static_cast<std::size_t>(value.data() - text.data()))};
    } else if (text.starts_with("->")) {
        statement.kind = Statement::Kind::Jump;
        const std::string_view target = After(text, 2);
        const Position targetAt = At(line, static_cast<std::size_t>(target.data() - text.data()));
        if (!IsName(target)) Fail(targetAt, "\"->\" takes the name of a node");
        statement.text = {std::string(target), targetAt};
    } else if (text.starts_with("@")) {
        statement.kind = Statement::Kind::Command;
        const std::string_view command = After(text, 1);
        if (command.empty()) Fail(At(line, 1), "\"@\" takes a command, such as \"@ wait 1\"");
        statement.text = {std::string(command), At(line, static_cast<std::size_t>(command.data() - text.data()))};
    } else {
        // Whatever matched no form above is spoken text, a misspelt keyword included. A leading
        // backslash is dropped, which lets a line start with reserved signs: "\-5 degrees" is
        // spoken as "-5 degrees".
        statement.kind = Statement::Kind::Line;
        const bool escaped = text.starts_with('\\');
        statement.text = {std::string(escaped ? text.substr(1) : text), At(line, escaped ? 1 : 0)};
    }
    return statement;
}

Statement StoryParser::ParseIf() {
    Statement statement;
    statement.kind = Statement::Kind::If;
    statement.at = At(lines[next]);
    std::size_t keyword = 2;  // "if", then "elif"
    // Each round starts with `next` on the "if", "elif" or "else" that opens a branch. An "else"
    // keeps its condition empty, which is how later readers recognise it.
    while (true) {
        const SourceLine& line = lines[next];
        Branch branch;
        if (line.text != "else") {
            const std::string_view condition = After(line.text, keyword);
            if (condition.empty()) Fail(At(line, keyword), "Expected a condition");
            branch.condition = {std::string(condition),
                                At(line, static_cast<std::size_t>(condition.data() - line.text.data()))};
        }
        const bool isElse = line.text == "else";
        ++next;
        bool endedByEnd = false;
        branch.body = ParseBlock(endedByEnd);
        statement.branches.push_back(std::move(branch));
        if (endedByEnd) {
            ++next;
            return statement;
        }
        // With "end" handled above, the block stopped at the script's end, a header, an option,
        // "elif" or "else". The first three mean that this "if" was left open; the other two go on
        // to the next round.
        if (next >= lines.size() || lines[next].text.starts_with("===") || lines[next].text.starts_with("-")) {
            Fail(statement.at, "This \"if\" has no \"end\"");
        }
        if (isElse) Fail(At(lines[next]), "Nothing may follow \"else\" but \"end\"");
        keyword = 4;
    }
}

Statement StoryParser::ParseChoose() {
    Statement statement;
    statement.kind = Statement::Kind::Choose;
    statement.at = At(lines[next]);
    ++next;
    // An option's body runs to the next option or to "end", so each round finds `next` on one of
    // those or on a line that the check below rejects.
    while (next < lines.size() && lines[next].text.starts_with("-") && !lines[next].text.starts_with("->")) {
        const SourceLine& line = lines[next];
        ++next;
        Choice choice = ParseChoice(line);
        bool endedByEnd = false;
        choice.body = ParseBlock(endedByEnd);
        statement.choices.push_back(std::move(choice));
        if (endedByEnd) break;
    }
    if (next >= lines.size() || lines[next].text != "end") {
        Fail(next < lines.size() ? At(lines[next]) : statement.at,
             next < lines.size() && !lines[next].text.starts_with("===") ? "Expected an option (\"- Text\") or \"end\""
                                                                         : "This \"choose\" has no \"end\"");
    }
    if (statement.choices.empty()) Fail(statement.at, "A \"choose\" needs at least one option");
    ++next;
    return statement;
}

Choice StoryParser::ParseChoice(const SourceLine& line) {
    Choice choice;
    std::string_view text = After(line.text, 1);
    // Valid only for views into line.text, so `text` and its parts must not be copied into strings
    // before their places are taken.
    const auto offset = [&](std::string_view part) { return static_cast<std::size_t>(part.data() - line.text.data()); };
    // "- when $gems >= 20: Buy it -> Shop" gives the condition "$gems >= 20" at column 8, the text
    // "Buy it" and the target "Shop".
    if (Keyword(text, "when")) {
        const std::string_view rest = After(text, 4);
        const std::size_t colon = FindOutsideQuotes(rest, ':');
        if (colon == std::string_view::npos) {
            Fail(At(line, offset(rest)), "Expected \":\" between the condition and the option's text");
        }
        const std::string_view condition = base::Trim(rest.substr(0, colon));
        choice.condition = {std::string(condition), At(line, offset(condition))};
        text = base::Trim(rest.substr(colon + 1));
    }
    // Only the last arrow counts, and only with a name behind it. "Go -> the old way" keeps its
    // arrow as text, because "the old way" contains blanks.
    if (const std::size_t arrow = text.rfind("->"); arrow != std::string_view::npos) {
        const std::string_view target = base::Trim(text.substr(arrow + 2));
        if (IsName(target)) {
            choice.target = {std::string(target), At(line, offset(target))};
            text = base::Trim(text.substr(0, arrow));
        }
    }
    if (text.empty()) Fail(At(line, 1), "An option needs a text");
    choice.text = {std::string(text), At(line, offset(text))};
    return choice;
}

}  // namespace story
