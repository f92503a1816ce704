/*
 * Turns the parser's syntax tree into stack-machine instructions, node by node, and gathers the
 * texts of lines and options under ids hashed from them. Run checks the node names, then walks the
 * statements; the bodies of conditions and choices come back through the same walk. Values inside
 * a text are computed first and wait on the stack for the instruction that uses the text. The
 * current node, label counter, used ids and jumps still to be checked are state shared by the
 * emitting methods, so a Generator serves one Run. The first mistake ends the compilation through
 * the parser's Fail.
 */
#include "tools/story/compiler/StoryCompiler.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <set>

#include "base/Csv.h"
#include "base/Text.h"
#include "dialogue/Dialogue.h"
#include "dialogue/ProgramMessages.pb.h"
#include "tools/story/compiler/StoryExpression.h"
#include "tools/story/compiler/StoryParser.h"

namespace story {

namespace {

using dialogue::OpCode;
using Operand = std::variant<std::string, float>;

// The line ids are made from this hash, so any change here renames the lines of existing scripts.
// The product wraps modulo 2^64, and unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// ASCII letters and digits only, so "Old Tom" is no speaker name. The test for empty is needed
// because all_of accepts an empty range.
bool IsSpeakerName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

class Generator {
public:
    Generator(const StoryParser& parser, std::vector<NodeSyntax> nodes) : parser(parser), nodes(std::move(nodes)) {}

    CompiledStory Run() {
        // All names are gathered before any code is emitted, so a jump may go to a node further
        // down, and a repeated name is told with the line of the first.
        std::map<std::string, Position> defined;
        for (const NodeSyntax& node : nodes) {
            if (const auto found = defined.find(node.name); found != defined.end()) {
                parser.Fail(node.at, "There is already a node named " + node.name + " (line " +
                                         std::to_string(found->second.line) + ")");
            }
            defined.emplace(node.name, node.at);
        }
        dialogue::messages::Program program;
        for (const NodeSyntax& node : nodes) {
            auto* entry = program.add_nodes();
            entry->set_key(node.name);
            current = entry->mutable_value();
            current->set_name(node.name);
            nodeName = node.name;
            for (const std::string& tag : node.tags) current->add_tags(tag);
            EmitBlock(node.body);
            // Ends a node that runs off its last statement, and gives a label placed after that
            // statement, such as an "endif", an instruction to point at.
            Emit(OpCode::Stop);
        }
        for (const Spanned& jump : jumps) {
            if (!defined.contains(jump.text)) parser.Fail(jump.at, "There is no node named " + jump.text);
        }
        return {dialogue::Program::FromMessage(program), std::move(lines)};
    }

private:
    void Emit(OpCode code, std::initializer_list<Operand> operands = {}) {
        auto* instruction = current->add_instructions();
        instruction->set_opcode(static_cast<int>(code));
        for (const Operand& operand : operands) {
            auto* stored = instruction->add_operands();
            if (const auto* text = std::get_if<std::string>(&operand)) stored->set_stringvalue(*text);
            if (const auto* number = std::get_if<float>(&operand)) stored->set_floatvalue(*number);
        }
    }

    // The counter is not reset between nodes, so no two labels of a program are alike: "endif1" is
    // followed by "else2".
    std::string NewLabel(const char* kind) { return kind + std::to_string(++labelCount); }
    // A label holds the index of the next instruction to be emitted, so it has to be placed right
    // before that one. After 5 instructions it gets 5, which is the sixth.
    void Place(const std::string& label) {
        auto* stored = current->add_labels();
        stored->set_key(label);
        stored->set_value(current->instructions_size());
    }

    void Expression(const Spanned& expression) {
        CompileExpression(expression, *current,
                          [this](Position at, const std::string& message) { parser.Fail(at, message); });
    }

    // The place of the first format function of the text that the runtime could not read, or of a marker that
    // names no value of the text (values are numbered from {0} in their order). Expressions are blanked out of the
    // text first, keeping every other character at its column.
    void CheckLineText(const Spanned& source, const std::string& blanked, int valueCount) {
        const auto fail = [&](std::size_t offset, const std::string& message) {
            parser.Fail({source.at.line, source.at.column + static_cast<int>(offset)}, message);
        };
        // The expressions are x's by now, so what is found here was typed by hand. In a text with
        // two values "{1}" passes and "{2}" fails, while "{}" and "{name}" are no markers and are
        // skipped.
        for (std::size_t open = blanked.find('{'); open != std::string::npos; open = blanked.find('{', open + 1)) {
            std::size_t close = open + 1;
            while (close < blanked.size() && blanked[close] >= '0' && blanked[close] <= '9') ++close;
            if (close == open + 1 || close >= blanked.size() || blanked[close] != '}') continue;
            const std::string digits = blanked.substr(open + 1, close - open - 1);
            int index = 0;
            // A number too large for an int leaves index at 0, which could pass as a valid marker;
            // the test of the length below catches it.
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // "{01}" or a number too large is no marker the game fills, and would show as it stands.
            if (digits.size() > 4 || (digits.size() > 1 && digits[0] == '0') || index >= valueCount) {
                fail(open, "\"{" + digits + "}\" names no value: this text has " + std::to_string(valueCount) +
                               " (written \"{= expression}\", from {0})");
            }
        }
        try {
            dialogue::Dialogue::ParseFormatFunctions(blanked);
        } catch (const std::exception& error) {
            // The function at fault is the first whose text, up to the next one, does not read.
            std::size_t open = blanked.find('[');
            // Each pass parses from the start of the text to just before the next "[". If the
            // second of three functions is wrong, the first pass succeeds, the second throws, and
            // open stays on the second "[".
            while (open != std::string::npos) {
                const std::size_t next = blanked.find('[', open + 1);
                try {
                    dialogue::Dialogue::ParseFormatFunctions(std::string_view(blanked).substr(0, next));
                } catch (const std::exception&) {
                    break;
                }
                open = next;
            }
            fail(open == std::string::npos ? 0 : open, error.what());
        }
    }

    // The text with each "{= expression}" replaced by its marker, the expressions' code emitted in order. A
    // line's or option's text is checked as the runtime will read it.
    std::pair<std::string, int> Substitute(const Spanned& source, bool isLineText = false) {
        // "Hi {= $name}!" gives the text "Hi {0}!", the blanked "Hi xxxxxxxxx!" and a count of 1.
        // The check reads blanked because its columns still match the source.
        std::string blanked = source.text;
        std::string text;
        int count = 0;
        std::size_t at = 0;
        while (true) {
            const std::size_t open = source.text.find("{=", at);
            if (open == std::string::npos) break;
            text += source.text.substr(at, open - at);
            const Position openAt{source.at.line, source.at.column + static_cast<int>(open)};
            std::size_t close = open + 2;
            // A "}" inside quotes does not close the expression, and a backslash there hides the
            // character after it, so an escaped quote does not end the quoted part.
            bool quoted = false;
            for (; close < source.text.size(); ++close) {
                const char c = source.text[close];
                if (c == '\\' && quoted) {
                    ++close;
                } else if (c == '"') {
                    quoted = !quoted;
                } else if (c == '}' && !quoted) {
                    break;
                }
            }
            if (close >= source.text.size()) parser.Fail(openAt, "This \"{=\" has no closing \"}\"");
            const std::string inner = source.text.substr(open + 2, close - open - 2);
            const std::string_view trimmed = base::Trim(inner);
            if (trimmed.empty()) parser.Fail(openAt, "Expected an expression after \"{=\"");
            // Trim gives a view into inner, so the difference of the pointers is the number of
            // blanks skipped. In "Hi {= $name}" the brace is at 3 and one blank is skipped: 3 + 2
            // + 1 = 6, the place of the "$".
            const auto offset = static_cast<int>(open + 2 + static_cast<std::size_t>(trimmed.data() - inner.data()));
            Expression({std::string(trimmed), {source.at.line, source.at.column + offset}});
            text += "{" + std::to_string(count++) + "}";
            std::fill(blanked.begin() + static_cast<std::ptrdiff_t>(open),
                      blanked.begin() + static_cast<std::ptrdiff_t>(close + 1), 'x');
            at = close + 1;
        }
        text += source.text.substr(at);
        if (isLineText) CheckLineText(source, blanked, count);
        return {text, count};
    }

    // "Mia (happy, thinking): Hi" is the game's header "mia_thinking_happy: Hi".
    std::string SpeakerHeader(const std::string& text, Position at) {
        const std::size_t colon = text.find(':');
        const std::size_t open = text.find('(');
        if (colon == std::string::npos || open == std::string::npos || open > colon) return text;
        const std::string_view header = base::Trim(std::string_view(text).substr(0, colon));
        const std::string_view name = base::Trim(std::string_view(text).substr(0, open));
        // The parentheses have to end the header and follow a plain name. Other text with a colon
        // is left as written, not refused.
        if (!header.ends_with(')') || !IsSpeakerName(name)) return text;
        const std::string_view inside = header.substr(open + 1, header.size() - open - 2);
        std::string flag;
        std::string expression;
        for (const std::string& word : base::Split(base::ReplaceAll(inside, ",", " "), ' ', base::Pieces::SkipEmpty)) {
            const std::string lower = base::ToLower(word);
            // "thinking" and "noname" share one slot and any other word takes the other, so the
            // words may come in either order. A filled slot is a mistake even for the same word,
            // as in "(happy, happy)".
            std::string& slot = lower == "thinking" || lower == "noname" ? flag : expression;
            if (!slot.empty()) {
                parser.Fail({at.line, at.column + static_cast<int>(open)},
                            &slot == &flag ? "A line is either thinking or noname, not both"
                                           : "A line has one expression at most");
            }
            slot = lower;
        }
        std::string result = base::ToLower(name);
        if (!flag.empty()) result += "_" + flag;
        if (!expression.empty()) result += "_" + expression;
        return result + ":" + text.substr(colon + 1);
    }

    // The text already has its markers, so changing an expression keeps the id, while adding a
    // value changes it. Both halves of the hash are folded into 32 bits, which take eight hex
    // digits and leave the ninth char for the terminator.
    std::string LineId(const std::string& text) {
        const std::uint64_t hash = Fnv1a(text);
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>((hash >> 32) ^ hash));
        std::string id = "line:" + nodeName + "." + digits;
        // The same text twice in a node, or two texts of one hash, take the next free number.
        for (int n = 2; usedIds.contains(id); ++n) id = "line:" + nodeName + "." + digits + "." + std::to_string(n);
        // Numbers follow script order: if the same text is added earlier in the node, it takes the
        // plain id and the old line moves to ".2".
        usedIds.insert(id);
        lines.emplace_back(id, text);
        return id;
    }

    void EmitBlock(const Block& block) {
        for (const Statement& statement : block) EmitStatement(statement);
    }

    void EmitStatement(const Statement& statement) {
        using Kind = Statement::Kind;
        switch (statement.kind) {
            case Kind::Line: {
                // This has to come before RunLine is emitted, since it emits the code that puts
                // the line's values on the stack.
                auto [text, count] = Substitute(statement.text, true);
                const std::string id = LineId(SpeakerHeader(text, statement.text.at));
                if (count > 0) {
                    Emit(OpCode::RunLine, {id, static_cast<float>(count)});
                } else {
                    Emit(OpCode::RunLine, {id});
                }
                break;
            }
            case Kind::Command: {
                // A command gets no id and no entry among the lines: its text goes into the
                // instruction itself, and its markers are not checked.
                auto [text, count] = Substitute(statement.text);
                if (count > 0) {
                    Emit(OpCode::RunCommand, {text, static_cast<float>(count)});
                } else {
                    Emit(OpCode::RunCommand, {text});
                }
                break;
            }
            case Kind::Set:
                Expression(statement.expression);
                Emit(OpCode::StoreVariable, {statement.text.text});
                // The store leaves the value on the stack, so it is dropped here to keep the stack
                // level from one statement to the next.
                Emit(OpCode::Pop);
                break;
            case Kind::Jump:
                // Kept with its position, so that Run can report a missing node at the place that
                // names it.
                jumps.push_back(statement.text);
                Emit(OpCode::RunNode, {statement.text.text});
                break;
            case Kind::Stop: Emit(OpCode::Stop); break;
            case Kind::If: EmitIf(statement); break;
            case Kind::Choose: EmitChoose(statement); break;
        }
    }

    // An if with an else becomes: condition, JumpIfFalse else2, Pop, first body, JumpTo endif1,
    // else2: Pop, second body, endif1.
    void EmitIf(const Statement& statement) {
        const std::string end = NewLabel("endif");
        for (const Branch& branch : statement.branches) {
            // An empty condition marks the else. Its body gets no jump to the end, so it has to be
            // the last branch or the next one would run too.
            if (branch.condition.text.empty()) {
                EmitBlock(branch.body);
                continue;
            }
            const std::string next = NewLabel("else");
            Expression(branch.condition);
            Emit(OpCode::JumpIfFalse, {next});
            // JumpIfFalse leaves the condition on the stack, so both ways have to drop it: here
            // when it held, and after the "else" label when it did not.
            Emit(OpCode::Pop);
            EmitBlock(branch.body);
            Emit(OpCode::JumpTo, {end});
            Place(next);
            Emit(OpCode::Pop);
        }
        Place(end);
    }

    void EmitChoose(const Statement& statement) {
        // Options that only go to another node name it as their destination; the others jump to their body here.
        const bool onlyJumps =
            std::all_of(statement.choices.begin(), statement.choices.end(),
                        [](const Choice& choice) { return !choice.target.text.empty() && choice.body.empty(); });
        std::vector<std::string> destinations;
        for (const Choice& choice : statement.choices) {
            destinations.push_back(onlyJumps ? choice.target.text : NewLabel("option"));
            std::string skip;
            if (!choice.condition.text.empty()) {
                // The condition is tested before the values of the option's text are computed, so
                // an option that is not offered leaves nothing behind on the stack. Its text is
                // still listed among the lines.
                skip = NewLabel("unoffered");
                Expression(choice.condition);
                Emit(OpCode::JumpIfFalse, {skip});
                Emit(OpCode::Pop);
            }
            auto [text, count] = Substitute(choice.text, true);
            const std::string id = LineId(text);
            if (count > 0) {
                Emit(OpCode::AddOption, {id, destinations.back(), static_cast<float>(count)});
            } else {
                Emit(OpCode::AddOption, {id, destinations.back()});
            }
            if (!skip.empty()) {
                // The way that added the option has already dropped the condition, so it has to
                // jump over the Pop that serves the other way.
                const std::string after = NewLabel("offered");
                Emit(OpCode::JumpTo, {after});
                Place(skip);
                Emit(OpCode::Pop);
                Place(after);
            }
            if (!choice.target.text.empty()) jumps.push_back(choice.target);
        }
        Emit(OpCode::ShowOptions);
        // RunNode without an operand takes the chosen destination from the stack, and here every
        // destination is a node's name.
        if (onlyJumps) {
            Emit(OpCode::RunNode);
            return;
        }
        // Here the destinations are labels in this node. Jump goes to the one on the stack and
        // leaves it there, which is why each body below begins with a Pop.
        Emit(OpCode::Jump);
        // With two options, the first of them conditional, the labels are option1, unoffered2,
        // offered3, option4 and chosen5.
        const std::string end = NewLabel("chosen");
        for (std::size_t i = 0; i < statement.choices.size(); ++i) {
            const Choice& choice = statement.choices[i];
            Place(destinations[i]);
            Emit(OpCode::Pop);
            EmitBlock(choice.body);
            // An option with both a body and a target runs the body first and then leaves for the
            // node. Without a target it jumps past the other bodies.
            if (!choice.target.text.empty()) {
                Emit(OpCode::RunNode, {choice.target.text});
            } else {
                Emit(OpCode::JumpTo, {end});
            }
        }
        Place(end);
    }

    // Used only to raise mistakes. It is a reference, so the parser has to outlive the Generator.
    const StoryParser& parser;
    std::vector<NodeSyntax> nodes;
    dialogue::messages::Node* current = nullptr;
    std::string nodeName;
    int labelCount = 0;
    std::set<std::string> usedIds;
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<Spanned> jumps;
};

}  // namespace

std::string CompiledStory::StringTableCsv() const {
    std::vector<base::CsvRecord> records{{"id", "text"}};
    for (const auto& [id, text] : lines) records.push_back({id, text});
    return base::WriteCsv(records);
}

// LineId hands out no id twice, so emplace drops no text here.
dialogue::StringTable CompiledStory::Strings() const {
    dialogue::StringTable strings;
    for (const auto& [id, text] : lines) strings.emplace(id, text);
    return strings;
}

// The whole source is parsed before any code is emitted, so a syntax mistake is reported ahead of
// a repeated node name or a missing jump target.
CompiledStory CompileStory(std::string_view source, std::string_view fileName) {
    StoryParser parser(source, fileName);
    return Generator(parser, parser.Parse()).Run();
}

// The story is only read and can be used again, while the language and the translations are moved
// into the asset as given.
dialogue::VrellProgram MakeScriptAsset(const CompiledStory& story, std::string baseLanguage,
                                       std::vector<dialogue::VrellTranslation> translations) {
    dialogue::VrellProgram asset;
    asset.compiledProgram = story.program.Serialize();
    asset.baseLocalisationStringTable = story.StringTableCsv();
    asset.baseLocalizationId = std::move(baseLanguage);
    asset.localizations = std::move(translations);
    return asset;
}

}  // namespace story
