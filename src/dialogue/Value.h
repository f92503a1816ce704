// A script value: every datum that a dialogue program pushes, stores, passes to a function or shows in a line.
// Values never change in place, so one value may be shared by the machine's stack, the variable storage and the
// presenter. Conversions and texts are culture-invariant ("." decimal point, "True"/"False", "null", "NaN").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "base/Enum.h"

namespace dialogue {

class Value {
public:
    enum class Type : std::uint8_t { Number = 0, String = 1, Bool = 2, Variable = 3, Null = 4 };

    // The shared value of kind Null.
    static const Value NULL_VALUE;

    Value() = default;  // Null
    Value(std::string text);
    Value(std::string_view text) : Value(std::string(text)) {}
    Value(const char* text) : Value(std::string(text)) {}
    Value(float number) : type(Type::Number), number(number) {}
    Value(double number) : type(Type::Number), number(static_cast<float>(number)) {}
    Value(int number) : type(Type::Number), number(static_cast<float>(number)) {}
    Value(bool truth) : type(Type::Bool), truth(truth) {}
    // 64-bit integers are refused, as by the conversion from a plain datum.
    Value(std::int64_t) = delete;
    // A value of kind Variable; nothing in the runtime makes one, and every conversion refuses it.
    static Value OfVariable(std::string name);

    Type GetType() const { return type; }
    // The field of each kind; the others read empty, 0 or false.
    float NumberValue() const { return type == Type::Number ? number : 0; }
    bool BoolValue() const { return type == Type::Bool && truth; }
    const std::string& StringValue() const;
    const std::string& VariableName() const;

    float AsNumber() const;
    bool AsBool() const;
    std::string AsString() const;

    // The plain datum of the kind: the float, the text, the truth value, or nothing for Null.
    using Backing = std::variant<std::monostate, float, std::string, bool>;
    Backing BackingValue() const;
    std::size_t Hash() const;
    // "[Value: type=..., AsNumber=..., AsBool=..., AsString=...]", for logs.
    std::string ToString() const;

    // Equality as chosen by the left value's kind: it need not be symmetric ("5.0" == 5 is false, 5 == "5.0" is
    // true), which scripts rely on.
    bool Equals(const Value& other) const;
    bool Equals(const Value* other) const { return other != nullptr && Equals(*other); }
    // -1, 0 or +1; values of different kinds compare as texts in the root collation order.
    int CompareTo(const Value& other) const;
    int CompareTo(const Value* other) const { return other == nullptr ? 1 : CompareTo(*other); }

    friend Value operator+(const Value& a, const Value& b);
    friend Value operator-(const Value& a, const Value& b);
    friend Value operator*(const Value& a, const Value& b);
    friend Value operator/(const Value& a, const Value& b);
    friend Value operator%(const Value& a, const Value& b);
    friend Value operator-(const Value& a);
    friend bool operator>(const Value& a, const Value& b) { return a.CompareTo(b) == 1; }
    friend bool operator<(const Value& a, const Value& b) { return a.CompareTo(b) == -1; }
    friend bool operator>=(const Value& a, const Value& b) { return a.CompareTo(b) != -1; }
    friend bool operator<=(const Value& a, const Value& b) { return a.CompareTo(b) != 1; }

private:
    Type type = Type::Null;
    bool truth = false;
    float number = 0;
    std::shared_ptr<const std::string> text;  // String and Variable; shared, since values never change
};

constexpr auto EnumNames(Value::Type) {
    using enum Value::Type;
    return std::to_array<base::EnumEntry<Value::Type>>(
        {{Number, "Number"}, {String, "String"}, {Bool, "Bool"}, {Variable, "Variable"}, {Null, "Null"}});
}

// A plain datum that a function may return, made into a value by the construction rules: nothing, a value, a
// text, a 32-bit integer, a float, a double or a truth value. Other types (a 64-bit integer) are refused with
// an argument error naming the type.
struct Unsupported {
    std::string typeName;
};
using Datum = std::variant<std::monostate, Value, std::string, int, float, double, bool, std::int64_t, Unsupported>;
Value MakeValue(const Datum& datum);
// The same, taking a value over without copying it.
Value MakeValue(Datum&& datum);

// Culture-invariant number reading and writing as values do it.
// Reads blanks, sign, digits with "," groups, "." fraction and exponent; nothing when the text has another form;
// an overflow error when the number lies beyond the float range.
bool ParseInvariantNumber(std::string_view text, float& number);
// At most 7 significant digits; plain between the exponents -5 and 7, otherwise scientific ("1.234568E+07").
std::string FormatInvariantNumber(float number);

}  // namespace dialogue

template <>
struct std::hash<dialogue::Value> {
    std::size_t operator()(const dialogue::Value& value) const { return value.Hash(); }
};
