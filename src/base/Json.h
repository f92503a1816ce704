// JSON values that keep their members in the order they were written and tell absent, null, boolean, number and
// text apart. Integers stay exact to 64 bits; other numbers are doubles. The reader takes standard JSON and, as
// hand-written files have them, strings in single quotes and raw control characters inside strings; its errors
// give the line and the column. Records map to and from JSON by field name with base/JsonFields.h.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/Maps.h"

namespace base {

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = OrderedMap<std::string, Json>;

enum class JsonKind { Null, Bool, Number, String, Array, Object };

// Where and why a text is not JSON. Line and column count from 1; the column counts characters.
struct JsonError {
    std::string message;
    int line = 0;
    int column = 0;
    // "line 3, column 7: expected ':' after the member name"
    std::string ToString() const;
};

class JsonParseError : public std::runtime_error {
public:
    explicit JsonParseError(JsonError error) : std::runtime_error(error.ToString()), error(std::move(error)) {}
    JsonError error;
};

class Json {
public:
    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool flag) : value(flag) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Json(T number) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (number > static_cast<std::uint64_t>(INT64_MAX)) {
                value = static_cast<std::uint64_t>(number);
                return;
            }
        }
        value = static_cast<std::int64_t>(number);
    }
    Json(double number) : value(number) {}
    Json(float number) : value(static_cast<double>(number)) {}
    Json(const char* text) : value(std::string(text == nullptr ? "" : text)) {}
    Json(std::string_view text) : value(std::string(text)) {}
    Json(std::string text) : value(std::move(text)) {}
    Json(JsonArray items) : value(std::move(items)) {}
    Json(JsonObject members) : value(std::move(members)) {}

    static Json Object() { return Json(JsonObject()); }
    static Json Array() { return Json(JsonArray()); }

    // Reads standard JSON, and strings in single quotes. Nothing, with the reason in error, when the text is not.
    static std::optional<Json> TryParse(std::string_view text, JsonError* error = nullptr);
    // The same, throwing JsonParseError.
    static Json Parse(std::string_view text);

    JsonKind Kind() const;
    bool IsNull() const { return Kind() == JsonKind::Null; }
    bool IsBool() const { return Kind() == JsonKind::Bool; }
    bool IsNumber() const { return Kind() == JsonKind::Number; }
    bool IsString() const { return Kind() == JsonKind::String; }
    bool IsArray() const { return Kind() == JsonKind::Array; }
    bool IsObject() const { return Kind() == JsonKind::Object; }
    // A number held exactly as an integer (written without a point or an exponent).
    bool IsInteger() const;

    // Strict reads: the value when it is of that kind, else the fallback. AsInt64 also takes an integral double.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    double AsDouble(double fallback = 0) const;
    const std::string& AsString() const;  // empty unless a string

    // The items of an array and the members of an object; empty for the other kinds.
    const JsonArray& Items() const;
    const JsonObject& Members() const;
    std::size_t Size() const;
    // The array or the object to change in place; null for the other kinds.
    JsonArray* AsArray() { return std::get_if<JsonArray>(&value); }
    JsonObject* AsObject() { return std::get_if<JsonObject>(&value); }

    // The member, or null when absent or when this is not an object.
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The member or the item; a null value when there is none.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](std::size_t index) const;
    // The member, added as null when absent; a null value becomes an object first. Throws std::logic_error
    // when this is some other kind.
    Json& operator[](std::string_view key);

    // Lenient reads of a member, converting as JsonFields does (see there); the fallback when the member is
    // absent, null or does not convert.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t fallback = 0) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    // Building. Set replaces a member in place or adds it at the end; a null value becomes an object (Set) or an
    // array (Push) first. Both return this value, to chain.
    Json& Set(std::string_view key, Json member);
    Json& Push(Json item);
    bool Erase(std::string_view key);

    // Compact text, or pretty with that many blanks a level. Text stays UTF-8; quotes, backslashes and control
    // characters are escaped. A number that is not finite is written as null.
    std::string Dump() const;
    std::string Pretty(int indent = 2) const;

    // Numbers compare by value (1 equals 1.0); objects compare members in order.
    friend bool operator==(const Json& a, const Json& b);

private:
    friend class JsonWriter;
    friend std::optional<std::int64_t> JsonToInt64(const Json& json);
    friend std::optional<std::uint64_t> JsonToUInt64(const Json& json);
    std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, JsonArray, JsonObject> value;
};

// The lenient conversions of JsonFields and the Get calls; nothing when the value does not convert.
//  - to a boolean: a boolean; a number (true unless zero); "true"/"false" in any case, or a number as text.
//  - to an integer: an integer that fits; a double, rounded half away from zero when it fits; a boolean as 1 or
//    0; a number as text ("12", " 7.5 ").
//  - to a double: any number, a boolean as 1 or 0, a number as text.
//  - to a text: a text; a number or a boolean as its JSON text ("12", "2.5", "true").
//  Null, arrays and objects convert to none of these.
std::optional<bool> JsonToBool(const Json& json);
std::optional<std::int64_t> JsonToInt64(const Json& json);
std::optional<std::uint64_t> JsonToUInt64(const Json& json);
std::optional<double> JsonToDouble(const Json& json);
std::optional<std::string> JsonToString(const Json& json);

}  // namespace base
