/*
 * Compiles one expression by recursive descent and appends its code to a node, operands before the
 * function that uses them, so that running it leaves one value on the stack. The text is split
 * into tokens first, and then one method for each level of precedence calls the next tighter one,
 * from Or down to Primary. They share the token list and a position that moves only forward. No
 * tree is built: instructions are emitted while parsing, so a mistake found late leaves the
 * earlier ones in the node.
 */
#include "tools/story/compiler/StoryExpression.h"

#include <charconv>
#include <vector>

#include "dialogue/Program.h"
#include "dialogue/ProgramMessages.pb.h"

namespace story {

namespace {

using dialogue::OpCode;

// For quoted text, text holds the content without quotes and escapes. The column counts from 0
// within the expression and is added to the expression's own place when a mistake is reported.
struct Token {
    enum class Kind { Number, Text, Variable, Name, Symbol, End };
    Kind kind = Kind::End;
    std::string text;
    float number = 0;
    int column = 0;
};

bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The dot makes "$mia.mood" a single variable; there is no member operator.
bool IsNamePart(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.';
}

class ExpressionCompiler {
public:
    ExpressionCompiler(const Spanned& source, dialogue::messages::Node& node,
                       const std::function<void(Position, const std::string&)>& fail)
        : source(source), node(node), fail(fail) {
        // The whole text is split before any instruction is emitted, so a bad character is
        // reported ahead of any mistake in the grammar.
        Tokenise();
    }

    void Compile() {
        Or();
        // Or stops at the first token it cannot use. In "1 2" that is the "2", which would
        // otherwise be dropped silently.
        if (Peek().kind != Token::Kind::End) Mistake(Peek(), "Unexpected \"" + Peek().text + "\"");
    }

private:
    [[noreturn]] void Mistake(const Token& token, const std::string& message) {
        fail({source.at.line, source.at.column + token.column}, message);
        throw std::logic_error(message);  // fail raises; this only tells the compiler so
    }

    void Tokenise() {
        const std::string& text = source.text;
        std::size_t at = 0;
        while (at < text.size()) {
            const char c = text[at];
            Token token;
            token.column = static_cast<int>(at);
            if (c == ' ' || c == '\t') {
                ++at;
                continue;
            }
            if ((c >= '0' && c <= '9') ||
                (c == '.' && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9')) {
                std::size_t end = at;
                while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
                token.kind = Token::Kind::Number;
                token.text = text.substr(at, end - at);
                // Digits and dots were taken greedily, so "1.2.3" arrives whole; from_chars stops
                // at the second dot, and the unread rest makes it a mistake. A number out of a
                // float's range fails through ec.
                const auto result =
                    std::from_chars(token.text.data(), token.text.data() + token.text.size(), token.number);
                if (result.ec != std::errc() || result.ptr != token.text.data() + token.text.size()) {
                    Mistake(token, "\"" + token.text + "\" is not a number");
                }
                at = end;
            } else if (c == '"') {
                token.kind = Token::Kind::Text;
                ++at;
                while (true) {
                    if (at >= text.size()) Mistake(token, "This text has no closing \"");
                    if (text[at] == '"') break;
                    // A backslash adds the next character as it stands: \" gives a quote and \n
                    // gives the letter n. At the very end of the text it is kept, and the missing
                    // quote is then reported.
                    if (text[at] == '\\' && at + 1 < text.size()) ++at;
                    token.text += text[at++];
                }
                ++at;
            } else if (c == '$' || IsNameStart(c)) {
                std::size_t end = at + 1;
                while (end < text.size() && IsNamePart(text[end])) ++end;
                token.kind = c == '$' ? Token::Kind::Variable : Token::Kind::Name;
                token.text = text.substr(at, end - at);
                if (token.text == "$") Mistake(token, "A variable needs a name after \"$\"");
                at = end;
            } else {
                // The first match wins, so the longer symbols have to come first: with "<" ahead
                // of "<=", the "=" would be left over, and alone it has no meaning here.
                static const std::string_view SYMBOLS[] = {"==", "!=", "<=", ">=", "&&", "||", "<", ">", "+",
                                                           "-",  "*",  "/",  "%",  "!",  "(",  ")", ","};
                token.kind = Token::Kind::Symbol;
                for (std::string_view symbol : SYMBOLS) {
                    if (std::string_view(text).substr(at).starts_with(symbol)) {
                        token.text = symbol;
                        break;
                    }
                }
                if (token.text.empty()) {
                    token.text = std::string(1, c);
                    Mistake(token, "\"" + token.text + "\" has no meaning in an expression");
                }
                at += token.text.size();
            }
            tokens.push_back(std::move(token));
        }
        // The end mark lets Peek be called without a bounds test. Accept does not take it, and
        // Primary raises a mistake on it, so the position does not run past the list.
        Token end;
        end.column = static_cast<int>(text.size());
        end.text = "end of the expression";
        tokens.push_back(end);
    }

    const Token& Peek() const { return tokens[position]; }
    const Token& Take() { return tokens[position++]; }
    // Moves on only on a match. Quoted text is ruled out first, so the string "or" is not taken
    // for the operator.
    bool Accept(std::initializer_list<std::string_view> spellings) {
        const Token& token = Peek();
        if (token.kind != Token::Kind::Symbol && token.kind != Token::Kind::Name) return false;
        for (std::string_view spelling : spellings) {
            if (token.text == spelling) {
                ++position;
                return true;
            }
        }
        return false;
    }

    void Emit(OpCode code, std::initializer_list<std::variant<std::string, float>> operands = {}) {
        auto* instruction = node.add_instructions();
        instruction->set_opcode(static_cast<int>(code));
        for (const auto& operand : operands) {
            auto* stored = instruction->add_operands();
            if (const auto* text = std::get_if<std::string>(&operand)) stored->set_stringvalue(*text);
            if (const auto* number = std::get_if<float>(&operand)) stored->set_floatvalue(*number);
        }
    }
    // The argument count is pushed last, on top of the arguments: "f(1, 2)" becomes push 1, push
    // 2, push 2, call f.
    void Call(const std::string& function, int argumentCount) {
        Emit(OpCode::PushFloat, {static_cast<float>(argumentCount)});
        Emit(OpCode::CallFunc, {function});
    }

    // Each level: the operators it accepts, and the function each one calls.
    using Operators = std::initializer_list<std::pair<std::initializer_list<std::string_view>, const char*>>;
    // Operators of one level group from the left: "5 - 2 - 1" becomes push 5, push 2, Minus, push
    // 1, Minus, which gives 2. The right side is taken from the next tighter level. No jumps are
    // emitted, so both sides of "and" and "or" are evaluated whatever the left one gives.
    template <class Next>
    void Binary(Operators operators, Next next) {
        (this->*next)();
        while (true) {
            const char* function = nullptr;
            for (const auto& [spellings, name] : operators) {
                if (Accept(spellings)) {
                    function = name;
                    break;
                }
            }
            if (function == nullptr) return;
            (this->*next)();
            Call(function, 2);
        }
    }

    // Loosest level, and the one where arguments and parentheses start again. Below it "xor" binds
    // tighter than "and", so "$a and $b xor $c" means "$a and ($b xor $c)".
    void Or() { Binary({{{"or", "||"}, "Or"}}, &ExpressionCompiler::And); }
    void And() { Binary({{{"and", "&&"}, "And"}}, &ExpressionCompiler::Xor); }
    void Xor() { Binary({{{"xor"}, "Xor"}}, &ExpressionCompiler::Comparison); }
    // All comparisons share one level, so "1 < 2 < 3" compares the result of "1 < 2" with 3.
    void Comparison() {
        Binary({{{"=="}, "EqualTo"},
                {{"!="}, "NotEqualTo"},
                {{"<="}, "LessThanOrEqualTo"},
                {{">="}, "GreaterThanOrEqualTo"},
                {{"<"}, "LessThan"},
                {{">"}, "GreaterThan"}},
               &ExpressionCompiler::Sum);
    }
    void Sum() { Binary({{{"+"}, "Add"}, {{"-"}, "Minus"}}, &ExpressionCompiler::Product); }
    void Product() { Binary({{{"*"}, "Multiply"}, {{"/"}, "Divide"}, {{"%"}, "Modulo"}}, &ExpressionCompiler::Unary); }

    // Every level of nesting passes here: a sign, a "not", parentheses and arguments.
    void Unary() {
        // The limit bounds the recursion and so the use of the call stack. Since depth is given
        // back on the way out, a long "1 + 1 + 1" does not add up; only real nesting does.
        if (depth == MAX_NESTING) Mistake(Peek(), NESTED_TOO_DEEPLY);
        ++depth;
        if (Accept({"-"})) {
            Unary();
            Call("UnaryMinus", 1);
        } else if (Accept({"!", "not"})) {
            // Takes just the next unary value, so "not $a == 1" means "(not $a) == 1". Calling
            // Unary again allows a chain such as "--1".
            Unary();
            Call("Not", 1);
        } else {
            Primary();
        }
        --depth;
    }

    void Primary() {
        const Token token = Take();
        switch (token.kind) {
            case Token::Kind::Number: Emit(OpCode::PushFloat, {token.number}); return;
            case Token::Kind::Text: Emit(OpCode::PushString, {token.text}); return;
            case Token::Kind::Variable: Emit(OpCode::PushVariable, {token.text}); return;
            case Token::Kind::Name: {
                if (token.text == "true" || token.text == "false") {
                    // Written out by hand because the operands of Emit are text or floats, with no
                    // bool among them.
                    auto* instruction = node.add_instructions();
                    instruction->set_opcode(static_cast<int>(OpCode::PushBool));
                    instruction->add_operands()->set_boolvalue(token.text == "true");
                    return;
                }
                if (token.text == "null") {
                    Emit(OpCode::PushNull);
                    return;
                }
                // A bare word counts only as a function's name before "(". Whether such a function
                // exists is not checked here.
                if (!Accept({"("})) Mistake(token, "Unknown word \"" + token.text + "\"; variables begin with \"$\"");
                int count = 0;
                // An empty list has to be tried first, since Or would refuse the ")" as a value.
                // For the same reason "f(1,)" is a mistake.
                if (!Accept({")"})) {
                    do {
                        Or();
                        ++count;
                    } while (Accept({","}));
                    if (!Accept({")"})) Mistake(Peek(), "Expected \")\" after the arguments");
                }
                Call(token.text, count);
                return;
            }
            case Token::Kind::Symbol:
                if (token.text == "(") {
                    // Parentheses emit nothing of their own: the order of the instructions already
                    // holds the grouping.
                    Or();
                    if (!Accept({")"})) Mistake(Peek(), "Expected \")\"");
                    return;
                }
                [[fallthrough]];
            default:
                Mistake(token, "Expected a value, not " +
                                   (token.kind == Token::Kind::End ? token.text : "\"" + token.text + "\""));
        }
    }

    // This and the two references below are borrowed from the caller, so the compiler must not
    // outlive the call that made it.
    const Spanned& source;
    dialogue::messages::Node& node;
    const std::function<void(Position, const std::string&)>& fail;
    std::vector<Token> tokens;
    std::size_t position = 0;
    int depth = 0;
};

}  // namespace

void CompileExpression(const Spanned& expression, dialogue::messages::Node& node,
                       const std::function<void(Position, const std::string&)>& fail) {
    ExpressionCompiler(expression, node, fail).Compile();
}

}  // namespace story
