/*
 * Implements the dialogue's dynamically typed value: conversions between kinds, comparison,
 * arithmetic and the text form of numbers. The tag in type decides which member counts, and
 * AsNumber, AsBool and AsString convert from it; Equals, CompareTo and the binary operators build
 * on these three. A Variable value only carries a name, so the conversions refuse it with an
 * error. MakeValue turns loosely typed data into a value, while ParseInvariantNumber and
 * FormatInvariantNumber link numbers and text without regard to the user's locale.
 */
#include "dialogue/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "base/Format.h"
#include "dialogue/Errors.h"

namespace dialogue {

const Value Value::NULL_VALUE{};

namespace {

// Handed out by reference for values of another kind, so it must not be a local.
const std::string EMPTY;

std::string KindName(Value::Type type) {
    return base::EnumName(type);
}

[[noreturn]] void RefuseCast(std::string_view refusal, Value::Type type) {
    Fail(ErrorKind::InvalidOperation, std::string(refusal) + KindName(type));
}

constexpr std::string_view CANNOT_CAST_TO_NUMBER = "Cannot cast to number from ";
constexpr std::string_view CANNOT_CAST_TO_BOOL = "Cannot cast to bool from ";
constexpr std::string_view CANNOT_CAST_TO_STRING = "Cannot cast to string from ";

// The root order of the Unicode collation, case-sensitive; made once.
const icu::Collator& RootCollator() {
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) throw std::runtime_error("The root collation is not available");
        return made;
    }();
    return *collator;
}

// Collation puts "a" before "B", where byte order would not; byte order serves only if ICU fails.
// Canonically equivalent spellings, such as é as one code point or as e with a combining accent,
// give 0 although their bytes differ.
int CompareLinguistic(const std::string& a, const std::string& b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = RootCollator().compareUTF8(a, b, status);
    if (U_FAILURE(status)) return a < b ? -1 : (a == b ? 0 : 1);
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

int Sign(float a, float b) {
    // NaN sorts below every number and equals NaN.
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // Plain < and > are both false for NaN, which would make it equal to any number and break the
    // ordering.
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts two numbers, or a number and a null on either side; two nulls, bools and strings are
// refused. The null then counts as 0, so null - 3 is -3.
bool BothArithmetic(const Value& a, const Value& b) {
    using enum Value::Type;
    const auto x = a.GetType();
    const auto y = b.GetType();
    return (x == Number && y == Number) || (x == Number && y == Null) || (x == Null && y == Number);
}

Value Arithmetic(const Value& a, const Value& b, std::string_view refusal, float (*operation)(float, float)) {
    if (!BothArithmetic(a, b)) {
        Fail(ErrorKind::Argument, base::Format(refusal, KindName(a.GetType()), KindName(b.GetType())));
    }
    return Value(operation(a.AsNumber(), b.AsNumber()));
}

}  // namespace

Value::Value(std::string text) : type(Type::String), text(std::make_shared<const std::string>(std::move(text))) {}

Value Value::OfVariable(std::string name) {
    Value value(std::move(name));
    // The name stays in text, but the new tag makes StringValue give an empty string and
    // VariableName give the name.
    value.type = Type::Variable;
    return value;
}

const std::string& Value::StringValue() const {
    return type == Type::String ? *text : EMPTY;
}

const std::string& Value::VariableName() const {
    return type == Type::Variable ? *text : EMPTY;
}

float Value::AsNumber() const {
    switch (type) {
        case Type::Number: return number;
        case Type::String: {
            float parsed = 0;
            // Text that is no number counts as 0, so "abc" gives 0 and " 1,234 " gives 1234, but
            // "1e99" raises the parser's overflow error.
            return ParseInvariantNumber(*text, parsed) ? parsed : 0.0f;
        }
        case Type::Bool: return truth ? 1.0f : 0.0f;
        case Type::Null: return 0;
        default: RefuseCast(CANNOT_CAST_TO_NUMBER, type);
    }
}

bool Value::AsBool() const {
    switch (type) {
        // NaN differs from 0, so without the second test it would count as true.
        case Type::Number: return number != 0 && !std::isnan(number);
        case Type::String: return !text->empty();
        case Type::Bool: return truth;
        case Type::Null: return false;
        default: RefuseCast(CANNOT_CAST_TO_BOOL, type);
    }
}

std::string Value::AsString() const {
    switch (type) {
        case Type::Number: return FormatInvariantNumber(number);
        case Type::String: return *text;
        case Type::Bool: return truth ? "True" : "False";
        case Type::Null: return "null";
        default: RefuseCast(CANNOT_CAST_TO_STRING, type);
    }
}

Value::Backing Value::BackingValue() const {
    switch (type) {
        case Type::Number: return number;
        case Type::String: return *text;
        case Type::Bool: return truth;
        case Type::Null: return std::monostate{};
        default: Fail(ErrorKind::InvalidOperation, "Can't get good backing type for " + KindName(type));
    }
}

std::size_t Value::Hash() const {
    return std::visit(
        [](const auto& datum) -> std::size_t {
            using T = std::decay_t<decltype(datum)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else {
                return std::hash<T>{}(datum);
            }
        },
        BackingValue());
}

std::string Value::ToString() const {
    return base::Format("[Value: type={0}, AsNumber={1}, AsBool={2}, AsString={3}]", KindName(type),
                        FormatInvariantNumber(AsNumber()), AsBool(), AsString());
}

// The left side's kind decides how the right side is converted, so the order of operands matters:
// number 0 equals "abc", which converts to 0, but "abc" does not equal number 0, whose text is
// "0".
bool Value::Equals(const Value& other) const {
    switch (type) {
        case Type::Number: return number == other.AsNumber();
        case Type::String: return *text == other.AsString();
        case Type::Bool: return truth == other.AsBool();
        case Type::Null: return other.type == Type::Null || other.AsNumber() == 0 || !other.AsBool();
        default: Fail(ErrorKind::ArgumentOutOfRange, "Cannot compare a value of kind " + KindName(type));
    }
}

// Values of different kinds are ordered by their text: number 10 comes before string "9", since
// "1" sorts before "9", while the numbers 10 and 9 compare as 1.
int Value::CompareTo(const Value& other) const {
    if (type != other.type) return CompareLinguistic(AsString(), other.AsString());
    switch (type) {
        case Type::Number: return Sign(number, other.number);
        case Type::String: return CompareLinguistic(*text, *other.text);
        case Type::Bool: return truth == other.truth ? 0 : (truth ? 1 : -1);
        case Type::Null: return 0;
        default: Fail(ErrorKind::ArgumentOutOfRange, "Cannot compare a value of kind " + KindName(type));
    }
}

Value operator+(const Value& a, const Value& b) {
    using enum Value::Type;
    const auto x = a.GetType();
    const auto y = b.GetType();
    // The string test has to come first, so that one string turns the sum into joined text: 1 +
    // "2" is "12". Otherwise one number is enough to add as numbers, so 1 + true is 2, while a
    // bool with a null is refused.
    if (x == String || y == String) return Value(a.AsString() + b.AsString());
    if (x == Number || y == Number || (x == Bool && y == Bool) || (x == Null && y == Null)) {
        return Value(a.AsNumber() + b.AsNumber());
    }
    Fail(ErrorKind::Argument, base::Format("Cannot add types {0} and {1}.", KindName(x), KindName(y)));
}

Value operator-(const Value& a, const Value& b) {
    return Arithmetic(a, b, "Cannot subtract types {0} and {1}.", [](float x, float y) { return x - y; });
}

Value operator*(const Value& a, const Value& b) {
    return Arithmetic(a, b, "Cannot multiply types {0} and {1}.", [](float x, float y) { return x * y; });
}

Value operator/(const Value& a, const Value& b) {
    return Arithmetic(a, b, "Cannot divide types {0} and {1}.", [](float x, float y) { return x / y; });
}

Value operator%(const Value& a, const Value& b) {
    // The remainder keeps the sign of the left operand, so -7 % 3 is -1, and a right operand of 0
    // gives NaN.
    return Arithmetic(a, b, "Cannot modulo types {0} and {1}.", [](float x, float y) { return std::fmod(x, y); });
}

Value operator-(const Value& a) {
    if (a.GetType() == Value::Type::Number) return Value(-a.NumberValue());
    // Other kinds, null included, give NaN here and raise no error, unlike in the binary
    // operators.
    return Value(std::numeric_limits<float>::quiet_NaN());
}

Value MakeValue(Datum&& datum) {
    // Moves a held value out instead of copying it. A Variable is left to the overload below,
    // which raises the error for it.
    if (Value* value = std::get_if<Value>(&datum); value != nullptr && value->GetType() != Value::Type::Variable) {
        return std::move(*value);
    }
    return MakeValue(static_cast<const Datum&>(datum));
}

Value MakeValue(const Datum& datum) {
    return std::visit(
        [](const auto& held) -> Value {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return Value::NULL_VALUE;
            } else if constexpr (std::is_same_v<T, Value>) {
                if (held.GetType() == Value::Type::Variable) {
                    Fail(ErrorKind::ArgumentOutOfRange, "Cannot copy a value of kind Variable");
                }
                return held;
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, Unsupported>) {
                std::string name;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    name = "Int64";
                } else {
                    name = held.typeName;
                }
                Fail(ErrorKind::Argument, "Attempted to create a Value using a " + name +
                                              "; currently, Values can only be numbers, strings, bools or null.");
            } else {
                return Value(held);
            }
        },
        datum);
}

// Accepts blanks around an optional sign, digits, a fraction and an exponent. False means the text
// is not such a number, "NaN" and "Infinity" included, and leaves number untouched. A value too
// small for a float gives 0 and true, while one too large raises an overflow error.
bool ParseInvariantNumber(std::string_view text, float& number) {
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && IsBlank(text[at])) ++at;
    std::size_t stop = end;
    while (stop > at && IsBlank(text[stop - 1])) --stop;

    std::string clean;
    if (at < stop && (text[at] == '+' || text[at] == '-')) clean += text[at++];
    bool digits = false;
    // Gives the magnitude as 0.ddd times ten to this power, without the exponent part: "1234"
    // gives 4 and "0.005" gives -2. It is needed below to tell overflow from underflow.
    int leadingPlaces = 0;  // places left of the point, from the first significant digit
    bool significant = false;
    // Commas are dropped wherever they follow a first digit, with no check of the grouping:
    // "1,2,3" reads as 123, but ",5" fails.
    while (at < stop && (IsDigit(text[at]) || (text[at] == ',' && digits))) {
        if (text[at] != ',') {
            clean += text[at];
            digits = true;
            significant = significant || text[at] != '0';
            if (significant) ++leadingPlaces;
        }
        ++at;
    }
    if (at < stop && text[at] == '.') {
        clean += text[at++];
        while (at < stop && IsDigit(text[at])) {
            if (!significant && text[at] != '0') significant = true;
            if (!significant) --leadingPlaces;
            clean += text[at++];
            digits = true;
        }
    }
    if (!digits) return false;
    long long exponent = 0;
    if (at < stop && (text[at] == 'e' || text[at] == 'E')) {
        clean += text[at++];
        const bool negative = at < stop && text[at] == '-';
        if (at < stop && (text[at] == '+' || text[at] == '-')) clean += text[at++];
        const std::size_t first = at;
        while (at < stop && IsDigit(text[at])) clean += text[at++];
        if (at == first) return false;
        const auto exponentText = text.substr(first, at - first);
        constexpr long long HUGE_EXPONENT = 1'000'000'000;
        if (std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent).ec !=
            std::errc()) {
            exponent = HUGE_EXPONENT;
        }
        // The cap keeps the later sum with leadingPlaces from overflowing; only the sign of that
        // sum matters.
        exponent = std::min(exponent, HUGE_EXPONENT);
        if (negative) exponent = -exponent;
    }
    if (at != stop) return false;

    // std::from_chars does not take a leading plus.
    const char* first = clean.data() + (clean[0] == '+' ? 1 : 0);
    double parsed = 0;
    const auto result = std::from_chars(first, clean.data() + clean.size(), parsed);
    // std::from_chars reports too large and too small with the same error, so the magnitude
    // decides: "1e999" gives 1 + 999 = 1000 and is too large, while "1e-999" gives -998 and
    // becomes 0.
    const bool tooLarge = result.ec == std::errc::result_out_of_range && significant && leadingPlaces + exponent > 0;
    if (result.ec == std::errc::result_out_of_range && !tooLarge) {
        number = 0;
        return true;
    }
    // A value can fit a double and still not a float: 1e39 turns infinite in the cast.
    if (tooLarge || std::isinf(static_cast<float>(parsed))) {
        Fail(ErrorKind::Overflow, "The number " + std::string(text) + " lies beyond the range of a 32-bit float");
    }
    number = static_cast<float>(parsed);
    return true;
}

std::string FormatInvariantNumber(float number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0) return "0";
    // Whole numbers below ten million, the common case, are their digits.
    constexpr float PLAIN_LIMIT = 1e7f;
    if (std::fabs(number) < PLAIN_LIMIT && number == std::trunc(number)) {
        char whole[16];
        const auto end = std::to_chars(whole, whole + sizeof whole, static_cast<long>(number)).ptr;
        return std::string(whole, end);
    }
    char buffer[32];
    // Six places after the point make seven significant digits. The sign is left out here and put
    // back when out is started.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(std::fabs(number)),
                                       std::chars_format::scientific, 6);
    // buffer holds "d.dddddde+XX"
    std::string digits{buffer[0]};
    digits.append(buffer + 2, 6);
    int exponent = 0;
    // The exponent's sign is at index 9, and a plus must be skipped for std::from_chars. For 0.05
    // the buffer is "5.000000e-02", which gives digits "5000000", trimmed to "5" below, and
    // exponent -2.
    std::from_chars(buffer + 9 + (buffer[9] == '+' ? 1 : 0), written.ptr, exponent);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = number < 0 ? "-" : "";
    // Plain notation covers 0.0001 up to below ten million: 0.05 becomes "0." + "0" + "5", and
    // 1234.5, with digits "12345" and exponent 3, is split after four digits.
    if (exponent > -5 && exponent < 7) {
        if (exponent < 0) {
            out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto integer = static_cast<std::size_t>(exponent) + 1;
            // Rounding can leave fewer digits than integer places: 1000000.25 has only the digit
            // "1" and is padded to "1000000".
            if (digits.size() <= integer) {
                out += digits + std::string(integer - digits.size(), '0');
            } else {
                out += digits.substr(0, integer) + "." + digits.substr(integer);
            }
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    // The exponent has at least two digits, so ten million is written "1E+07".
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

}  // namespace dialogue
