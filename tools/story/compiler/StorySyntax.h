// The syntax tree of a story script, as the parser reads it and the code generator walks it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace story {

// How deeply blocks, and the parts of an expression, may nest: far beyond any story, and well within the stack of
// the recursive reader, which a hostile script would otherwise overflow.
constexpr int MAX_NESTING = 100;
constexpr const char* NESTED_TOO_DEEPLY = "This is nested too deeply (100 levels at most)";

struct Position {
    int line = 0;    // from 1
    int column = 0;  // from 1
};

// Source text with the place it starts at, for expressions and texts that are parsed later.
struct Spanned {
    std::string text;
    Position at;
};

struct Statement;
using Block = std::vector<Statement>;

struct Branch {
    Spanned condition;  // empty for "else"
    Block body;
};

struct Choice {
    Spanned condition;  // empty when the option is always offered
    Spanned text;
    Block body;
    Spanned target;  // the node of an option that only jumps ("- Text -> Node")
};

struct Statement {
    enum class Kind { Line, Command, Set, If, Choose, Jump, Stop };
    Kind kind = Kind::Line;
    Position at;
    Spanned text;        // Line, Command; the variable of Set; the node of Jump
    Spanned expression;  // Set
    std::vector<Branch> branches;
    std::vector<Choice> choices;
};

struct NodeSyntax {
    std::string name;
    Position at;
    std::vector<std::string> tags;
    Block body;
};

}  // namespace story
