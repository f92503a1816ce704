#include "core/profile/GameItem.h"

#include <charconv>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"

namespace core {

namespace {

GameItemType ParseType(std::string_view key) {
    if (const auto named = base::ParseEnum<GameItemType>(key)) {
        return *named;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (error == std::errc() && end == key.data() + key.size() && !key.empty()) {
        return static_cast<GameItemType>(number);
    }
    return GameItemType::none;
}

bool Parses(std::string_view key) {
    return ParseType(key) != GameItemType::none || key == base::EnumName(GameItemType::none);
}

}  // namespace

GameItem::GameItem(GameItemType type, std::int32_t quantity) : key(base::EnumName(type)), quantity(quantity) {}

GameItemType GameItem::type() const {
    if (cachedType == GameItemType::undefined) {
        cachedType = ParseType(key);
    }
    return cachedType;
}

bool GameItem::IsCloset() const {
    const int value = static_cast<int>(type());
    return value >= static_cast<int>(GameItemType::shoes) && value <= static_cast<int>(GameItemType::daywear);
}

bool GameItem::IsValid() {
    if (!Parses(key)) {
        base::Log::Error("Invalid item Key:" + key);
        cachedType = GameItemType::none;
        return false;
    }
    cachedType = ParseType(key);
    return true;
}

void GameItem::Map(base::JsonFields& fields) {
    fields("key", key)("quantity", quantity)("seasons", seasons);
    if (fields.IsReading()) {
        cachedType = GameItemType::undefined;
    }
}

std::optional<std::vector<GameItem>> GameItem::ListFromJson(std::string_view text) {
    const std::optional<base::Json> list = base::Json::TryParse(text);
    if (!list || !list->IsArray()) {
        return std::nullopt;
    }
    std::vector<GameItem> items;
    for (const base::Json& entry : list->Items()) {
        if (!entry.IsObject()) {
            return std::nullopt;
        }
        items.push_back(base::FromJson<GameItem>(entry));
    }
    return items;
}

}  // namespace core
