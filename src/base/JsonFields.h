// Records to and from JSON by field name. A record lists its fields once, in the order they are written:
//
//     struct GameItem {
//         std::string key;
//         int quantity = 0;
//         std::vector<int> seasons;
//         void Map(base::JsonFields& f) { f("key", key)("quantity", quantity)("seasons", seasons); }
//     };
//     auto item = base::FromJson<GameItem>(json);
//     base::Json j = base::ToJson(item);
//
// Fields may be bool, integers of any width, float, double, std::string, enums, std::optional, std::vector,
// OrderedMap or std::map with text keys, nested records, and base::Json (taken as it stands).
//
// Reading is lenient, the way an object mapper for hand-written files is:
//  - a member missing from the JSON, or null, leaves the field as it was (its default); null empties an optional;
//  - names match exactly, or else ignoring case;
//  - a member of the wrong kind converts where that is sensible (see JsonToBool and its neighbours in
//    base/Json.h: "12" reads as 12, 1 as true, 7.6 as 8 for an integer, 12 as "12" for a text) and otherwise,
//    like an integer that does not fit its field, leaves the field as it was;
//  - an enum reads from its number, or from its name (ignoring case) when it has an EnumNames table;
//  - an item of a vector or a map that does not convert keeps its place with a default value.
// Writing puts every field in the listed order: enums as numbers, an empty optional as null.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Enum.h"
#include "base/Json.h"
#include "base/Maps.h"

namespace base {

class JsonFields;

template <typename T>
concept JsonRecord = requires(T& record, JsonFields& fields) {
    record.Map(fields);
};

template <typename T>
bool JsonRead(const Json& json, T& value);
template <typename T>
Json JsonWrite(const T& value);

class JsonFields {
public:
    static JsonFields Reader(const Json& source) { return JsonFields(&source, nullptr); }
    static JsonFields Writer(Json& target) { return JsonFields(nullptr, &target); }

    bool IsReading() const { return source != nullptr; }

    template <typename T>
    JsonFields& operator()(std::string_view name, T& field) {
        if (source != nullptr) {
            const Json* member = FindMember(name);
            if (member != nullptr) JsonRead(*member, field);
        } else {
            target->Set(name, JsonWrite(field));
        }
        return *this;
    }

private:
    JsonFields(const Json* source, Json* target) : source(source), target(target) {}
    const Json* FindMember(std::string_view name) const;

    const Json* source;
    Json* target;
};

namespace detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsTextMap : std::false_type {};
template <typename V, typename H, typename E>
struct IsTextMap<OrderedMap<std::string, V, H, E>> : std::true_type {};
template <typename V, typename L, typename A>
struct IsTextMap<std::map<std::string, V, L, A>> : std::true_type {};

template <typename Integer>
bool ReadInteger(const Json& json, Integer& value) {
    if constexpr (std::is_unsigned_v<Integer>) {
        const auto number = JsonToUInt64(json);
        if (!number || !std::in_range<Integer>(*number)) return false;
        value = static_cast<Integer>(*number);
    } else {
        const auto number = JsonToInt64(json);
        if (!number || !std::in_range<Integer>(*number)) return false;
        value = static_cast<Integer>(*number);
    }
    return true;
}

template <typename Enum>
bool ReadEnum(const Json& json, Enum& value) {
    if constexpr (NamedEnum<Enum>) {
        if (json.IsString()) {
            if (const auto named = ParseEnum<Enum>(json.AsString(), Case::Ignore)) {
                value = *named;
                return true;
            }
        }
    }
    std::underlying_type_t<Enum> number{};
    if (!ReadInteger(json, number)) return false;
    value = static_cast<Enum>(number);
    return true;
}

template <typename Map>
bool ReadMap(const Json& json, Map& value) {
    if (!json.IsObject()) return false;
    value.clear();
    for (const auto& [key, member] : json.Members()) {
        typename Map::mapped_type item{};
        JsonRead(member, item);
        value[key] = std::move(item);
    }
    return true;
}

}  // namespace detail

template <typename T>
bool JsonRead(const Json& json, T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (json.IsNull()) {
            value.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!JsonRead(json, inner)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        const auto flag = JsonToBool(json);
        if (flag) value = *flag;
        return flag.has_value();
    } else if constexpr (std::is_integral_v<T>) {
        return detail::ReadInteger(json, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto number = JsonToDouble(json);
        if (number) value = static_cast<T>(*number);
        return number.has_value();
    } else if constexpr (std::is_same_v<T, std::string>) {
        auto text = JsonToString(json);
        if (text) value = std::move(*text);
        return text.has_value();
    } else if constexpr (std::is_enum_v<T>) {
        return detail::ReadEnum(json, value);
    } else if constexpr (detail::IsVector<T>::value) {
        if (!json.IsArray()) return false;
        value.clear();
        for (const Json& item : json.Items()) {
            typename T::value_type element{};
            JsonRead(item, element);
            value.push_back(std::move(element));
        }
        return true;
    } else if constexpr (detail::IsTextMap<T>::value) {
        return detail::ReadMap(json, value);
    } else {
        static_assert(JsonRecord<T>, "this type has no JSON mapping; give it a Map(base::JsonFields&)");
        if (!json.IsObject()) return false;
        JsonFields fields = JsonFields::Reader(json);
        value.Map(fields);
        return true;
    }
}

template <typename T>
Json JsonWrite(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? JsonWrite(*value) : Json();
    } else if constexpr (std::is_floating_point_v<T>) {
        return Json(static_cast<double>(value));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (detail::IsVector<T>::value) {
        Json items = Json::Array();
        for (const auto& item : value) items.Push(JsonWrite(item));
        return items;
    } else if constexpr (detail::IsTextMap<T>::value) {
        Json members = Json::Object();
        for (const auto& [key, item] : value) members.Set(key, JsonWrite(item));
        return members;
    } else {
        static_assert(JsonRecord<T>, "this type has no JSON mapping; give it a Map(base::JsonFields&)");
        Json members = Json::Object();
        JsonFields fields = JsonFields::Writer(members);
        // Map serves both ways; writing only reads the fields.
        const_cast<T&>(value).Map(fields);
        return members;
    }
}

// The record read from the JSON; fields the JSON lacks keep their defaults.
template <typename T>
T FromJson(const Json& json) {
    T value{};
    JsonRead(json, value);
    return value;
}

template <typename T>
Json ToJson(const T& value) {
    return JsonWrite(value);
}

// The JSON text, or nothing with the error logged as "Cannot read WHAT: line L, column C: ...".
std::optional<Json> ParseJsonOrLog(std::string_view text, std::string_view what);
void ReportWrongKind(std::string_view what);

// The record read from a JSON text; nothing, with the error logged, when the text is not JSON or holds no object.
template <typename T>
std::optional<T> ParseJsonAs(std::string_view text, std::string_view what) {
    const auto json = ParseJsonOrLog(text, what);
    if (!json) return std::nullopt;
    T value{};
    if (!JsonRead(*json, value)) {
        ReportWrongKind(what);
        return std::nullopt;
    }
    return value;
}

}  // namespace base
