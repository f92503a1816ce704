/*
 * Pins down how a Value behaves in each of its kinds: conversion, equality, ordering, arithmetic
 * and hashing. Most tests walk a table of cases, and the expected results are exact, down to the
 * wording of errors. The conversions come first because the rest builds on them: equality converts
 * the right side to suit the left, and ordering falls back to texts when the kinds differ. A
 * variable value is the exception that raises in place of converting.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ErrorMatchers.h"
#include "dialogue/Value.h"

namespace dialogue {
namespace {

using testing::RaisesError;
using Type = Value::Type;

// NaN is unequal to itself, so it cannot go into a table that checks numbers with EXPECT_EQ; the
// tests handle it separately.
const float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(Value, ConvertsEachKindToNumberTruthAndText) {
    struct Case {
        Value value;
        float number;
        bool truth;
        std::string text;
    };
    // Numbers print with at most seven significant digits: 1/3 gives 0.3333333, and 12345678 is
    // rounded to 1.234568E+07. Exponents appear from 1E+07 upwards and at 1E-05, while 1234567 and
    // 0.0001 stay plain. A string is true when it is not empty, whatever its number, so "abc" is 0
    // and yet true. Its text comes back unchanged, blanks and comma included.
    const Case cases[] = {
        {Value(0.1f), 0.1f, true, "0.1"},
        {Value(1.0f / 3), 1.0f / 3, true, "0.3333333"},
        {Value(1234567), 1234567, true, "1234567"},
        {Value(12345678), 12345678, true, "1.234568E+07"},
        {Value(10000000), 10000000, true, "1E+07"},
        {Value(0.00001f), 0.00001f, true, "1E-05"},
        {Value(0.0001f), 0.0001f, true, "0.0001"},
        {Value(-2.5f), -2.5f, true, "-2.5"},
        {Value(0), 0, false, "0"},
        {Value(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity(), true, "Infinity"},
        {Value(std::string(" 1,000.5 ")), 1000.5f, true, " 1,000.5 "},
        {Value("1e3"), 1000, true, "1e3"},
        {Value("abc"), 0, true, "abc"},
        {Value(""), 0, false, ""},
        {Value(true), 1, true, "True"},
        {Value(false), 0, false, "False"},
        {Value(), 0, false, "null"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, as the three checks below are the same for each row.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.AsNumber(), c.number);
        EXPECT_EQ(c.value.AsBool(), c.truth);
        EXPECT_EQ(c.value.AsString(), c.text);
    }
    // NaN counts as false, although a plain comparison with zero would call it true.
    EXPECT_FALSE(Value(NaN).AsBool());
    EXPECT_EQ(Value(NaN).AsString(), "NaN");
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so it rounds to
    // 16777216.
    EXPECT_EQ(Value(16777217).AsNumber(), 16777216.0f);
}

TEST(Value, ReadsInvariantNumbersOnly) {
    // Text that is not a number reads as 0 and raises nothing. Commas after a digit are skipped
    // wherever they stand, so "5,5" is 55, but a leading comma spoils the number.
    const std::pair<const char*, float> cases[] = {{"+5", 5},       {"-5", -5},   {"5.", 5},    {".5", 0.5f},
                                                   {"1E-2", 0.01f}, {"1 000", 0}, {"1.2.3", 0}, {"1e", 0},
                                                   {"NaN", 0},      {"0x10", 0},  {"5,5", 55},  {",5", 0}};
    for (const auto& [text, number] : cases) EXPECT_EQ(Value(text).AsNumber(), number) << text;
    // Too large is an error, unlike unreadable text, which gives 0.
    EXPECT_TRUE(RaisesError([] { (void)Value("1e39").AsNumber(); }, ErrorKind::Overflow,
                            "The number 1e39 lies beyond the range of a 32-bit float"));
    // Too small is not an error and becomes 0, even when the exponent itself would not fit a
    // 32-bit integer.
    EXPECT_EQ(Value("1e-999999999999").AsNumber(), 0);
}

TEST(Value, RefusesTheVariableKindEverywhere) {
    const Value variable = Value::OfVariable("$gems");
    EXPECT_TRUE(RaisesError([&] { (void)variable.AsNumber(); }, ErrorKind::InvalidOperation,
                            "Cannot cast to number from Variable"));
    EXPECT_TRUE(RaisesError([&] { (void)variable.AsBool(); }, ErrorKind::InvalidOperation,
                            "Cannot cast to bool from Variable"));
    EXPECT_TRUE(RaisesError([&] { (void)variable.AsString(); }, ErrorKind::InvalidOperation,
                            "Cannot cast to string from Variable"));
    EXPECT_TRUE(RaisesError([&] { (void)variable.BackingValue(); }, ErrorKind::InvalidOperation,
                            "Can't get good backing type for Variable"));
    // Comparing and copying report ArgumentOutOfRange, while the conversions above report
    // InvalidOperation.
    EXPECT_TRUE(RaisesError([&] { (void)variable.Equals(Value(1)); }, ErrorKind::ArgumentOutOfRange,
                            "Cannot compare a value of kind Variable"));
    EXPECT_TRUE(RaisesError([&] { (void)MakeValue(Datum(variable)); }, ErrorKind::ArgumentOutOfRange,
                            "Cannot copy a value of kind Variable"));
}

TEST(Value, MakesValuesFromPlainData) {
    EXPECT_EQ(MakeValue(Datum()).GetType(), Type::Null);
    // The double is narrowed to the float a Value stores; 2.5 survives this exactly.
    EXPECT_EQ(MakeValue(Datum(2.5)).NumberValue(), 2.5f);
    EXPECT_EQ(MakeValue(Datum(std::string("x"))).StringValue(), "x");
    EXPECT_EQ(MakeValue(Datum(true)).GetType(), Type::Bool);
    // A 64-bit integer is refused although it is a number, so callers must convert it first.
    EXPECT_TRUE(RaisesError([] { (void)MakeValue(Datum(std::int64_t{1})); }, ErrorKind::Argument,
                            "Attempted to create a Value using a Int64; currently, Values can only be numbers, "
                            "strings, bools or null."));
    EXPECT_EQ(Value(3).ToString(), "[Value: type=Number, AsNumber=3, AsBool=True, AsString=3]");
}

TEST(Value, EqualityFollowsTheLeftKind) {
    struct Case {
        Value left;
        Value right;
        bool equal;
    };
    // The left side decides, so equality is not symmetric: 5 equals "5.0" by number, but "5.0"
    // does not equal 5, whose text is "5". A null on the left equals whatever reads as the number
    // 0, which includes "abc" but not "5", and it equals NaN as well. A bool on the left compares
    // truth, so true equals "x".
    const Case cases[] = {
        {Value(5), Value("5"), true},       {Value("5"), Value(5), true},    {Value("5.0"), Value(5), false},
        {Value(5), Value("5.0"), true},     {Value(), Value(0), true},       {Value(), Value(""), true},
        {Value(), Value("abc"), true},      {Value(), Value(false), true},   {Value(), Value(NaN), true},
        {Value(), Value(1), false},         {Value(), Value("5"), false},    {Value(), Value(true), false},
        {Value(0), Value(), true},          {Value(NaN), Value(NaN), false}, {Value(true), Value("x"), true},
        {Value("True"), Value(true), true}, {Value("a"), Value("A"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left.Equals(c.right), c.equal) << c.left.ToString() << " == " << c.right.ToString();
    }
    EXPECT_FALSE(Value(1).Equals(nullptr));
}

TEST(Value, OrdersByKindThenLinguistically) {
    struct Case {
        Value left;
        Value right;
        int order;
    };
    // Unlike equality, ordering gives NaN a place: level with itself and below every other number
    // shown. Texts follow language order, not byte order; by bytes "B" would come before "a", and
    // "é" after "f".
    const Case cases[] = {
        {Value(10), Value("9"), -1},  // different kinds: the texts "10" and "9"
        {Value(10), Value(9), 1},     {Value(NaN), Value(NaN), 0},  {Value(NaN), Value(-1e30f), -1},
        {Value("a"), Value("B"), -1}, {Value("b"), Value("B"), -1}, {Value(false), Value(true), -1},
        {Value(), Value(), 0},        {Value("é"), Value("f"), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left.CompareTo(c.right), c.order) << c.left.ToString() << " vs " << c.right.ToString();
    }
    // A null pointer sorts before any value, while Equals simply answers false for it.
    EXPECT_EQ(Value(1).CompareTo(nullptr), 1);
    // The operators follow CompareTo and not float rules, under which this would be false.
    EXPECT_TRUE(Value(NaN) >= Value(NaN));
    EXPECT_TRUE(Value(10) < Value("9"));
}

TEST(Value, CombinesByTheKindPairs) {
    // A string on either side turns addition into joining. Without one, true counts as 1 and null
    // as 0, but just for the pairs that are allowed.
    EXPECT_EQ((Value("1") + Value(1)).StringValue(), "11");
    EXPECT_EQ((Value(1) + Value("1")).StringValue(), "11");
    EXPECT_EQ((Value(true) + Value(true)).NumberValue(), 2);
    EXPECT_EQ((Value() + Value()).NumberValue(), 0);
    EXPECT_EQ((Value(true) + Value(2)).NumberValue(), 3);
    EXPECT_EQ((Value() - Value(1)).NumberValue(), -1);
    // The remainder takes the sign of the left operand, as fmod does.
    EXPECT_EQ((Value(7) % Value(-3)).NumberValue(), 1);
    EXPECT_EQ((Value(-7) % Value(3)).NumberValue(), -1);
    // Division is done in floating point, so a zero divisor gives infinity and no error.
    EXPECT_EQ((Value(1) / Value(0)).AsString(), "Infinity");
    // Negation does not convert: even "5" and true, which read as numbers elsewhere, give NaN.
    for (const Value& operand : {Value("5"), Value(true), Value()}) EXPECT_EQ((-operand).AsString(), "NaN");

    // Which kinds may meet depends on the operator. Null plus null is 0, yet null times null is
    // refused; true plus 2 works, yet true divided by 1 does not. The message names the left kind
    // first.
    const std::pair<std::function<Value()>, std::string> refused[] = {
        {[] { return Value(true) + Value(); }, "Cannot add types Bool and Null."},
        {[] { return Value(1) - Value("1"); }, "Cannot subtract types Number and String."},
        {[] { return Value() * Value(); }, "Cannot multiply types Null and Null."},
        {[] { return Value(true) / Value(1); }, "Cannot divide types Bool and Number."},
        {[] { return Value("a") % Value(1); }, "Cannot modulo types String and Number."},
    };
    for (const auto& [call, message] : refused) {
        EXPECT_TRUE(RaisesError([&call = call] { (void)call(); }, ErrorKind::Argument, message));
    }
}

TEST(Value, HashesItsBackingValue) {
    EXPECT_EQ(Value().Hash(), 0u);
    EXPECT_EQ(Value("abc").Hash(), std::hash<std::string>{}("abc"));
    // The int is stored as a float, so the hash to match is that of 2.0f and not of the integer 2.
    EXPECT_EQ(std::hash<Value>{}(Value(2)), std::hash<float>{}(2.0f));
}

}  // namespace
}  // namespace dialogue
