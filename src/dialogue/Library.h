// The functions a dialogue program calls by name: the sixteen standard operators that compiled programs use for
// all their arithmetic, comparisons and logic, and the value functions that the game adds.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Maps.h"
#include "dialogue/Value.h"

namespace dialogue {

using Arguments = std::span<const Value>;
using Function = std::function<void(Arguments)>;
using ReturningFunction = std::function<Datum(Arguments)>;

struct FunctionInfo {
    std::string name;
    int paramCount = 0;  // -1 for any number
    Function function;
    ReturningFunction returningFunction;

    bool ReturnsValue() const { return static_cast<bool>(returningFunction); }
    // Checks the argument count, calls the function, and gives its result as a value (NULL without one).
    Value InvokeWithArray(Arguments arguments) const;
    Value Invoke(Arguments arguments) const { return InvokeWithArray(arguments); }
};

class Library {
public:
    void RegisterFunction(std::string name, int paramCount, ReturningFunction function);
    void RegisterFunction(std::string name, int paramCount, Function function);
    void RegisterFunction(FunctionInfo info);
    bool FunctionExists(std::string_view name) const;
    // The function, or an invalid-operation error "NAME is not a valid function".
    const FunctionInfo& GetFunction(std::string_view name) const;
    const FunctionInfo* FindFunction(std::string_view name) const;
    // The function held, so that it outlives its own removal while it runs; an error as GetFunction's.
    std::shared_ptr<const FunctionInfo> ShareFunction(std::string_view name) const;
    void DeregisterFunction(std::string_view name);
    void ImportLibrary(const Library& other);

    // Grows whenever a function is added, replaced or removed, so that a caller may keep lookups.
    std::uint64_t Version() const { return version; }

private:
    // Shared so that a caller holding one while the library changes still holds a live function.
    std::unordered_map<std::string, std::shared_ptr<const FunctionInfo>, base::TextHash, base::TextEqual> functions;
    std::uint64_t version = 0;

    friend class StandardLibrary;
};

// The sixteen operators, registered in the order "Add", "Minus", "UnaryMinus", "Divide", "Multiply", "Modulo",
// "EqualTo", "NotEqualTo", "GreaterThan", "GreaterThanOrEqualTo", "LessThan", "LessThanOrEqualTo", "And", "Or",
// "Xor", "Not". "NotEqualTo" calls this library's own "EqualTo", whatever a dialogue later registers under
// that name.
class StandardLibrary : public Library {
public:
    StandardLibrary();
};

}  // namespace dialogue
