/*
 * Tests the function library: the built-in operators, registration, import, removal and the check
 * on argument counts. Each test fills or creates its own Library, so none depends on another.
 * Nearly all of them go through Call, which looks a function up by name and invokes it with a list
 * of values. Results come back as a Value, whatever plain data the registered function returned.
 */
#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "dialogue/Library.h"

namespace dialogue {
namespace {

using testing::RaisesError;

// Looks the name up anew on each call, so a function replaced between two calls takes effect at
// once. An unknown name raises from GetFunction before anything is invoked.
Value Call(const Library& library, const char* name, std::vector<Value> arguments) {
    return library.GetFunction(name).InvokeWithArray(arguments);
}

TEST(StandardLibrary, AppliesTheSixteenOperators) {
    const StandardLibrary library;
    struct Case {
        const char* name;
        std::vector<Value> arguments;
        std::string result;
    };
    // The comparisons show the kind rules of Value. EqualTo follows its left operand: 5 and "5.0"
    // are equal as numbers, while "5.0" and 5 differ as texts. LessThan on 10 and "9" compares
    // texts, and "10" sorts before "9". For And and Or, an empty text is false and any other shown
    // here true.
    const Case cases[] = {
        {"Add", {Value(2), Value(3)}, "5"},
        {"Minus", {Value(2), Value(3)}, "-1"},
        {"UnaryMinus", {Value(2)}, "-2"},
        {"Divide", {Value(3), Value(2)}, "1.5"},
        {"Multiply", {Value(3), Value(2)}, "6"},
        {"Modulo", {Value(7), Value(3)}, "1"},
        {"EqualTo", {Value(5), Value("5.0")}, "True"},
        {"NotEqualTo", {Value("5.0"), Value(5)}, "True"},
        {"GreaterThan", {Value(3), Value(2)}, "True"},
        {"GreaterThanOrEqualTo", {Value(2), Value(2)}, "True"},
        {"LessThan", {Value(10), Value("9")}, "True"},
        {"LessThanOrEqualTo", {Value(3), Value(2)}, "False"},
        {"And", {Value(1), Value("")}, "False"},
        {"Or", {Value(0), Value("x")}, "True"},
        {"Xor", {Value(true), Value(true)}, "False"},
        {"Not", {Value()}, "True"},
    };
    // Comparing as text lets one table hold both numbers and truth values.
    for (const Case& c : cases) EXPECT_EQ(Call(library, c.name, c.arguments).AsString(), c.result) << c.name;
}

TEST(StandardLibrary, ShortCircuitsAndAndOr) {
    const StandardLibrary library;
    const Value variable = Value::OfVariable("x");  // converting it would raise
    EXPECT_FALSE(Call(library, "And", {Value(false), variable}).AsBool());
    EXPECT_TRUE(Call(library, "Or", {Value(true), variable}).AsBool());
    // Xor cannot be decided from one operand, so the variable gets converted and raises.
    EXPECT_THROW(Call(library, "Xor", {Value(true), variable}), ScriptError);
}

TEST(StandardLibrary, NotEqualToKeepsItsOwnEqualTo) {
    Library library;
    // The source is a temporary that is gone after this statement, so imported functions must not
    // depend on it.
    library.ImportLibrary(StandardLibrary());
    library.RegisterFunction("EqualTo", 2, ReturningFunction([](Arguments) -> Datum { return true; }));
    EXPECT_TRUE(Call(library, "EqualTo", {Value(1), Value(2)}).AsBool());
    // The replaced EqualTo calls 1 and 2 equal. Had NotEqualTo looked that name up in the library
    // it would now answer false; it answers true, so it keeps the comparison it came with.
    EXPECT_TRUE(Call(library, "NotEqualTo", {Value(1), Value(2)}).AsBool());
}

TEST(Library, ChecksArgumentCountsAndWrapsResults) {
    Library library;
    library.RegisterFunction("pair", 2, ReturningFunction([](Arguments) -> Datum { return 1; }));
    // A count of -1 accepts any number of arguments, none included.
    library.RegisterFunction("any", -1,
                             ReturningFunction([](Arguments a) -> Datum { return static_cast<int>(a.size()); }));
    int called = 0;
    // Function wraps a callable without a result, and invoking it yields a null value, as checked
    // below.
    library.RegisterFunction("note", 0, Function([&](Arguments) { ++called; }));

    EXPECT_TRUE(RaisesError(
        [&] {
            Call(library, "pair", {Value(1), Value(2), Value(3)});
        },
        ErrorKind::InvalidOperation, "Incorrect number of parameters for function pair (expected 2, got 3"));
    EXPECT_EQ(Call(library, "any", {}).AsNumber(), 0);
    EXPECT_EQ(Call(library, "any", {Value(), Value()}).AsNumber(), 2);
    EXPECT_EQ(Call(library, "note", {}).GetType(), Value::Type::Null);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(RaisesError([&] { library.GetFunction("missing"); }, ErrorKind::InvalidOperation,
                            "missing is not a valid function"));
}

TEST(Library, ReplacesImportsAndRemovesByExactName) {
    Library library;
    library.RegisterFunction("f", 0, ReturningFunction([](Arguments) -> Datum { return 1; }));
    // Registering a name again replaces the earlier function and raises nothing; an import does
    // the same further down.
    library.RegisterFunction("f", 0, ReturningFunction([](Arguments) -> Datum { return 2; }));
    EXPECT_EQ(Call(library, "f", {}).AsNumber(), 2);

    Library other;
    other.RegisterFunction("f", 0, ReturningFunction([](Arguments) -> Datum { return 3; }));
    library.ImportLibrary(other);
    EXPECT_EQ(Call(library, "f", {}).AsNumber(), 3);
    // Names are case-sensitive.
    EXPECT_FALSE(library.FunctionExists("F"));

    library.DeregisterFunction("f");
    // Removing a name that is no longer there has no effect.
    library.DeregisterFunction("f");
    EXPECT_FALSE(library.FunctionExists("f"));
}

}  // namespace
}  // namespace dialogue
