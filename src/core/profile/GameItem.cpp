/*
 * Turns reward entries from JSON into items and works out each item's type from its text key. The
 * key is the lasting value, and the type is a cache filled on first use. Reading an item through
 * Map empties that cache, while IsValid parses the key again. Code that changes the key directly
 * after type() has run must call IsValid, or the old type stays.
 */
#include "core/profile/GameItem.h"

#include <optional>

#include "base/Enum.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"

namespace core {

namespace {

// A type's name exactly, or a decimal number taken as that value.
std::optional<GameItemType> ParseType(std::string_view key) {
    return base::ParseEnum<GameItemType>(key);
}

}  // namespace

GameItem::GameItem(GameItemType type, std::int32_t quantity) : key(base::EnumName(type)), quantity(quantity) {}

GameItemType GameItem::type() const {
    // Here undefined means "not parsed yet". An unknown key is cached as none, so it is not parsed
    // again.
    if (cachedType == GameItemType::undefined) {
        cachedType = ParseType(key).value_or(GameItemType::none);
    }
    return cachedType;
}

bool GameItem::IsCloset() const {
    const int value = static_cast<int>(type());
    return value >= static_cast<int>(GameItemType::shoes) && value <= static_cast<int>(GameItemType::daywear);
}

bool GameItem::IsValid() {
    const std::optional<GameItemType> parsed = ParseType(key);
    cachedType = parsed.value_or(GameItemType::none);
    if (!parsed) {
        base::Log::Error("Invalid item Key:" + key);
    }
    return parsed.has_value();
}

void GameItem::Map(base::JsonFields& fields) {
    fields("key", key)("quantity", quantity)("seasons", seasons);
    // The key may just have been replaced, so a type cached from the old one must go. Writing
    // leaves it alone.
    if (fields.IsReading()) {
        cachedType = GameItemType::undefined;
    }
}

std::optional<std::vector<GameItem>> GameItem::ListFromJson(std::string_view text) {
    const std::optional<base::Json> list = base::Json::TryParse(text);
    // An empty array gives an empty list, which callers can tell from text that is no list at all.
    if (!list || !list->IsArray()) {
        return std::nullopt;
    }
    std::vector<GameItem> items;
    for (const base::Json& entry : list->Items()) {
        // Hand-written lists sometimes hold an empty entry; it stands for nothing.
        if (entry.IsNull()) {
            continue;
        }
        // One entry of the wrong kind rejects the whole list, so no partial reward is handed out.
        if (!entry.IsObject()) {
            return std::nullopt;
        }
        items.push_back(base::FromJson<GameItem>(entry));
    }
    return items;
}

}  // namespace core
