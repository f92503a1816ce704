// The errors of the dialogue runtime. Each carries a kind, so that callers and tests can tell a broken program
// (a dialogue error) from a bad conversion, operand, count or call, and a fixed message.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Enum.h"

namespace dialogue {

enum class ErrorKind {
    Dialogue,            // a program or node that cannot run
    Argument,            // a value or operand of the wrong kind
    InvalidOperation,    // a conversion or call that the value or function refuses
    ArgumentOutOfRange,  // an option number, opcode or kind outside its range
    IndexOutOfRange,     // a label, instruction, operand or stack position that is not there
    NullArgument,        // a required partner that is missing
    NotImplemented,      // an operation that the implementation does not offer
    Overflow,            // a number beyond the range of a 32-bit float
    Format,              // malformed program bytes or string table
};

constexpr auto EnumNames(ErrorKind) {
    using enum ErrorKind;
    return std::to_array<base::EnumEntry<ErrorKind>>({{Dialogue, "Dialogue"},
                                                      {Argument, "Argument"},
                                                      {InvalidOperation, "InvalidOperation"},
                                                      {ArgumentOutOfRange, "ArgumentOutOfRange"},
                                                      {IndexOutOfRange, "IndexOutOfRange"},
                                                      {NullArgument, "NullArgument"},
                                                      {NotImplemented, "NotImplemented"},
                                                      {Overflow, "Overflow"},
                                                      {Format, "Format"}});
}

class ScriptError : public std::runtime_error {
public:
    ScriptError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
    ErrorKind Kind() const { return kind; }

private:
    ErrorKind kind;
};

// A program or node that cannot run.
class DialogueException : public ScriptError {
public:
    explicit DialogueException(const std::string& message) : ScriptError(ErrorKind::Dialogue, message) {}
};

[[noreturn]] inline void Fail(ErrorKind kind, const std::string& message) {
    if (kind == ErrorKind::Dialogue) throw DialogueException(message);
    throw ScriptError(kind, message);
}

}  // namespace dialogue
