/*
 * Reads, edits, compares and converts JSON values held in one variant, whose active alternative
 * decides what a call does. The As calls stay within one kind, while the Get calls look a member
 * up with Find and pass it to the JsonTo functions, which also convert between kinds. Text becomes
 * a number through TryParse, the same reader that Parse uses. Reads that miss give a fallback,
 * nothing or a shared empty value, and a null value turns into an object or an array on its first
 * write.
 */
#include "base/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/Text.h"

namespace base {

namespace {

// One shared null lets the const lookups return a reference even when they miss, so a chain such
// as json["a"]["b"] works with "a" absent.
const Json& NullJson() {
    static const Json null;
    return null;
}

// The number that a text spells, read the way the JSON reader reads one.
std::optional<Json> NumberFromText(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    auto parsed = Json::TryParse(text);
    // The text may be valid JSON of another kind, such as "true" or "[1]". Refusing it here also
    // ends the recursion of the JsonTo functions, which call themselves with the result.
    if (!parsed || !parsed->IsNumber()) return std::nullopt;
    return parsed;
}

// Rounds half away from zero, and only when the result fits.
std::optional<std::int64_t> RoundedInt64(double number) {
    constexpr double LIMIT = 9223372036854775808.0;  // 2^63
    if (!std::isfinite(number)) return std::nullopt;
    const double rounded = std::round(number);
    // The two bounds differ because -2^63 fits an int64 and 2^63 does not. INT64_MAX has no exact
    // double, so the upper test uses 2^63 itself; casting a value out of range would be undefined.
    if (rounded < -LIMIT || rounded >= LIMIT) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::string JsonError::ToString() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

Json Json::Parse(std::string_view text) {
    JsonError error;
    auto parsed = TryParse(text, &error);
    if (!parsed) throw JsonParseError(std::move(error));
    return std::move(*parsed);
}

JsonKind Json::Kind() const {
    // The cases are positions in the variant declared in Json.h, so reordering its alternatives
    // means changing these numbers too.
    switch (value.index()) {
        case 0: return JsonKind::Null;
        case 1: return JsonKind::Bool;
        case 2:
        case 3:
        case 4: return JsonKind::Number;
        case 5: return JsonKind::String;
        case 6: return JsonKind::Array;
        default: return JsonKind::Object;
    }
}

bool Json::IsInteger() const {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<std::uint64_t>(value);
}

bool Json::AsBool(bool fallback) const {
    const bool* flag = std::get_if<bool>(&value);
    return flag != nullptr ? *flag : fallback;
}

std::int64_t Json::AsInt64(std::int64_t fallback) const {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* number = std::get_if<double>(&value)) {
        const auto whole = RoundedInt64(*number);
        // Comparing back rejects fractions: 7.0 gives 7, while 7.5 rounds to 8, differs and ends
        // at the fallback.
        if (whole && static_cast<double>(*whole) == *number) return *whole;
    }
    return fallback;
}

double Json::AsDouble(double fallback) const {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* large = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*large);
    return fallback;
}

const std::string& Json::AsString() const {
    // The result is a reference, so the empty case needs a string that outlives the call; Items
    // and Members do the same.
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? *text : empty;
}

const JsonArray& Json::Items() const {
    static const JsonArray empty;
    const auto* items = std::get_if<JsonArray>(&value);
    return items != nullptr ? *items : empty;
}

const JsonObject& Json::Members() const {
    static const JsonObject empty;
    const auto* members = std::get_if<JsonObject>(&value);
    return members != nullptr ? *members : empty;
}

std::size_t Json::Size() const {
    if (const auto* items = std::get_if<JsonArray>(&value)) return items->size();
    if (const auto* members = std::get_if<JsonObject>(&value)) return members->Size();
    return 0;
}

const Json* Json::Find(std::string_view key) const {
    const auto* members = std::get_if<JsonObject>(&value);
    return members != nullptr ? members->Find(key) : nullptr;
}

Json* Json::Find(std::string_view key) {
    auto* members = std::get_if<JsonObject>(&value);
    return members != nullptr ? members->Find(key) : nullptr;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* member = Find(key);
    return member != nullptr ? *member : NullJson();
}

const Json& Json::operator[](std::size_t index) const {
    const JsonArray& items = Items();
    return index < items.size() ? items[index] : NullJson();
}

Json& Json::operator[](std::string_view key) {
    // Unlike the const form, this one changes the value: null becomes an empty object and a
    // missing key is added. To test for a member without adding it, use Find or Contains.
    if (IsNull()) value = JsonObject();
    auto* members = std::get_if<JsonObject>(&value);
    if (members == nullptr) {
        throw std::logic_error("A JSON member \"" + std::string(key) + "\" was asked of a value that is no object");
    }
    return (*members)[key];
}

std::string Json::GetString(std::string_view key, std::string_view fallback) const {
    const Json* member = Find(key);
    auto text = member != nullptr ? JsonToString(*member) : std::nullopt;
    return text ? std::move(*text) : std::string(fallback);
}

std::int64_t Json::GetInt64(std::string_view key, std::int64_t fallback) const {
    const Json* member = Find(key);
    return member != nullptr ? JsonToInt64(*member).value_or(fallback) : fallback;
}

int Json::GetInt(std::string_view key, int fallback) const {
    const std::int64_t number = GetInt64(key, fallback);
    // A number out of range is not clipped: 3000000000 gives the fallback, which is an int and so
    // passes this test itself.
    return std::in_range<int>(number) ? static_cast<int>(number) : fallback;
}

double Json::GetDouble(std::string_view key, double fallback) const {
    const Json* member = Find(key);
    return member != nullptr ? JsonToDouble(*member).value_or(fallback) : fallback;
}

bool Json::GetBool(std::string_view key, bool fallback) const {
    const Json* member = Find(key);
    return member != nullptr ? JsonToBool(*member).value_or(fallback) : fallback;
}

Json& Json::Set(std::string_view key, Json member) {
    if (IsNull()) value = JsonObject();
    // When the value is neither null nor an object, the member is dropped silently and nothing
    // changes, where operator[] would throw. Push treats values that are not arrays alike.
    if (auto* members = std::get_if<JsonObject>(&value)) members->Set(key, std::move(member));
    return *this;
}

Json& Json::Push(Json item) {
    if (IsNull()) value = JsonArray();
    if (auto* items = std::get_if<JsonArray>(&value)) items->push_back(std::move(item));
    return *this;
}

bool Json::Erase(std::string_view key) {
    auto* members = std::get_if<JsonObject>(&value);
    return members != nullptr && members->Erase(key);
}

bool operator==(const Json& a, const Json& b) {
    if (a.IsNumber() && b.IsNumber()) {
        // The variant's own comparison calls different alternatives unequal, so it serves only
        // when both numbers are held alike; 1 and 1.0 go on to be compared as doubles.
        if (a.value.index() == b.value.index()) return a.value == b.value;
        if (a.IsInteger() && b.IsInteger()) return false;  // one is negative, the other beyond int64
        return a.AsDouble() == b.AsDouble();
    }
    return a.value == b.value;
}

std::optional<bool> JsonToBool(const Json& json) {
    switch (json.Kind()) {
        case JsonKind::Bool: return json.AsBool();
        case JsonKind::Number: return json.AsDouble() != 0;
        case JsonKind::String: {
            const std::string_view text = Trim(json.AsString());
            if (EqualsIgnoreCase(text, "true")) return true;
            if (EqualsIgnoreCase(text, "false")) return false;
            // Text that is neither word must spell a number, so "0.0" is false, "2" is true and
            // "yes" gives nothing.
            const auto number = NumberFromText(text);
            return number ? JsonToBool(*number) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::optional<std::int64_t> JsonToInt64(const Json& json) {
    switch (json.Kind()) {
        case JsonKind::Bool: return json.AsBool() ? 1 : 0;
        case JsonKind::Number:
            if (std::holds_alternative<std::uint64_t>(json.value)) return std::nullopt;
            // Integers are returned before any trip through double, which would lose digits beyond
            // 2^53.
            if (const auto* integer = std::get_if<std::int64_t>(&json.value)) return *integer;
            return RoundedInt64(json.AsDouble());
        case JsonKind::String: {
            const auto number = NumberFromText(json.AsString());
            return number ? JsonToInt64(*number) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::optional<std::uint64_t> JsonToUInt64(const Json& json) {
    // This comes first because JsonToInt64 gives nothing for a value held as uint64. Other numbers
    // go through int64, so -1 gives nothing and 2.5 gives 3.
    if (const auto* large = std::get_if<std::uint64_t>(&json.value)) return *large;
    if (json.IsString()) {
        const auto number = NumberFromText(json.AsString());
        return number ? JsonToUInt64(*number) : std::nullopt;
    }
    const auto number = JsonToInt64(json);
    if (!number || *number < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*number);
}

std::optional<double> JsonToDouble(const Json& json) {
    switch (json.Kind()) {
        case JsonKind::Bool: return json.AsBool() ? 1.0 : 0.0;
        case JsonKind::Number: return json.AsDouble();
        case JsonKind::String: {
            const auto number = NumberFromText(json.AsString());
            return number ? number->AsDouble() : std::optional<double>();
        }
        default: return std::nullopt;
    }
}

std::optional<std::string> JsonToString(const Json& json) {
    switch (json.Kind()) {
        // A string is returned as it is, since Dump would add quotes and escapes; numbers and
        // booleans have none to add.
        case JsonKind::String: return json.AsString();
        case JsonKind::Bool:
        case JsonKind::Number: return json.Dump();
        default: return std::nullopt;
    }
}

}  // namespace base
