/*
 * Keeps the table of named functions that a program can call, and fills the standard one with
 * operators. Registration in its various forms ends in one overload that stores an immutable
 * shared record, and importing shares those records between libraries instead of copying them.
 * Changes to the table raise a version number. Calls go through the record itself, which checks
 * the argument count before running the function.
 */
#include "dialogue/Library.h"

#include "base/Format.h"
#include "dialogue/Errors.h"

namespace dialogue {

// A parameter count of -1 accepts any number of arguments. Otherwise a mismatch throws before the
// function runs, so a call with the wrong count has no side effects.
Value FunctionInfo::InvokeWithArray(Arguments arguments) const {
    const auto count = static_cast<int>(arguments.size());
    if (paramCount != -1 && paramCount != count) {
        Fail(ErrorKind::InvalidOperation,
             base::Format("Incorrect number of parameters for function {0} (expected {1}, got {2}", name, paramCount,
                          count));
    }
    // The returning form takes precedence. A function without a result, or a record with neither
    // form set, yields the null value.
    if (returningFunction) return MakeValue(returningFunction(arguments));
    if (function) function(arguments);
    return Value::NULL_VALUE;
}

void Library::RegisterFunction(std::string name, int paramCount, ReturningFunction function) {
    FunctionInfo info{name, paramCount, {}, std::move(function)};
    RegisterFunction(std::move(info));
}

void Library::RegisterFunction(std::string name, int paramCount, Function function) {
    FunctionInfo info{name, paramCount, std::move(function), {}};
    RegisterFunction(std::move(info));
}

void Library::RegisterFunction(FunctionInfo info) {
    // The name is copied first because the record is moved away in the next statement. An existing
    // function of that name is replaced, while anyone sharing the old record keeps it.
    std::string name = info.name;
    functions.insert_or_assign(std::move(name), std::make_shared<const FunctionInfo>(std::move(info)));
    ++version;
}

bool Library::FunctionExists(std::string_view name) const {
    return functions.find(name) != functions.end();
}

// The pointer does not keep the record alive: replacing or removing the function can invalidate
// it. ShareFunction is the choice for holding on to one.
const FunctionInfo* Library::FindFunction(std::string_view name) const {
    const auto found = functions.find(name);
    return found == functions.end() ? nullptr : found->second.get();
}

const FunctionInfo& Library::GetFunction(std::string_view name) const {
    if (const FunctionInfo* found = FindFunction(name)) return *found;
    Fail(ErrorKind::InvalidOperation, std::string(name) + " is not a valid function");
}

std::shared_ptr<const FunctionInfo> Library::ShareFunction(std::string_view name) const {
    const auto found = functions.find(name);
    if (found == functions.end()) Fail(ErrorKind::InvalidOperation, std::string(name) + " is not a valid function");
    return found->second;
}

void Library::DeregisterFunction(std::string_view name) {
    if (const auto found = functions.find(name); found != functions.end()) {
        functions.erase(found);
        // The version rises only when something was removed; an unknown name changes nothing.
        ++version;
    }
}

void Library::ImportLibrary(const Library& other) {
    // Functions of the same name are overwritten by the imported ones. The version goes up once
    // for the whole import, even if the other library is empty.
    for (const auto& [name, info] : other.functions) functions.insert_or_assign(name, info);
    ++version;
}

namespace {

// The standard operators read their arguments by position; called with fewer they fail as an index would.
const Value& Argument(Arguments arguments, std::size_t index) {
    if (index >= arguments.size()) Fail(ErrorKind::IndexOutOfRange, "Index was outside the bounds of the array.");
    return arguments[index];
}

using Binary = Value (*)(const Value&, const Value&);

struct Operator {
    const char* name;
    int paramCount;
    Datum (*call)(Arguments);
};

// Turns a two-value operation into the table's call signature. The operation is a template
// argument, so each one gets its own plain function and nothing is captured.
template <Binary operation>
Datum Apply(Arguments a) {
    return operation(Argument(a, 0), Argument(a, 1));
}

// Order matters: "EqualTo" must come before "NotEqualTo", which looks it up while being
// registered. "And" and "Or" stop early, so the second argument is not converted to a boolean when
// the first decides the result.
const Operator OPERATORS[] = {
    {"Add", 2, Apply<[](const Value& a, const Value& b) { return a + b; }>},
    {"Minus", 2, Apply<[](const Value& a, const Value& b) { return a - b; }>},
    {"UnaryMinus", 1, [](Arguments a) -> Datum { return -Argument(a, 0); }},
    {"Divide", 2, Apply<[](const Value& a, const Value& b) { return a / b; }>},
    {"Multiply", 2, Apply<[](const Value& a, const Value& b) { return a * b; }>},
    {"Modulo", 2, Apply<[](const Value& a, const Value& b) { return a % b; }>},
    {"EqualTo", 2, [](Arguments a) -> Datum { return Argument(a, 0).Equals(Argument(a, 1)); }},
    {"NotEqualTo", 2, nullptr},  // bound to this library's own "EqualTo" below
    {"GreaterThan", 2, [](Arguments a) -> Datum { return Argument(a, 0) > Argument(a, 1); }},
    {"GreaterThanOrEqualTo", 2, [](Arguments a) -> Datum { return Argument(a, 0) >= Argument(a, 1); }},
    {"LessThan", 2, [](Arguments a) -> Datum { return Argument(a, 0) < Argument(a, 1); }},
    {"LessThanOrEqualTo", 2, [](Arguments a) -> Datum { return Argument(a, 0) <= Argument(a, 1); }},
    {"And", 2, [](Arguments a) -> Datum { return Argument(a, 0).AsBool() && Argument(a, 1).AsBool(); }},
    {"Or", 2, [](Arguments a) -> Datum { return Argument(a, 0).AsBool() || Argument(a, 1).AsBool(); }},
    {"Xor", 2,
     [](Arguments a) -> Datum {
         // Both sides are always converted, left first, as neither alone decides the result.
         const bool left = Argument(a, 0).AsBool();
         return left != Argument(a, 1).AsBool();
     }},
    {"Not", 1, [](Arguments a) -> Datum { return !Argument(a, 0).AsBool(); }},
};

}  // namespace

StandardLibrary::StandardLibrary() {
    for (const Operator& entry : OPERATORS) {
        // A null call marks the entry that cannot be a plain function because it needs a captured
        // record.
        if (entry.call != nullptr) {
            RegisterFunction(entry.name, entry.paramCount, ReturningFunction(entry.call));
            continue;
        }
        // The "EqualTo" registered just before, held by the function itself.
        std::shared_ptr<const FunctionInfo> equalTo = functions.at("EqualTo");
        // Holding the record ties this function to the original "EqualTo": replacing or removing
        // that name later, in this library or one that imported it, does not change what
        // "NotEqualTo" returns.
        RegisterFunction(entry.name, entry.paramCount, ReturningFunction([equalTo](Arguments a) -> Datum {
                             return !equalTo->InvokeWithArray(a).AsBool();
                         }));
    }
}

}  // namespace dialogue
