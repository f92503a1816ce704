#include "core/profile/GameItem.h"

#include "base/Json.h"

namespace core {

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
        GameItem item;
        item.type = base::ParseEnum<GameItemType>(entry.GetString("key")).value_or(GameItemType::none);
        item.quantity = entry.GetInt("quantity");
        if (const base::Json* seasons = entry.Find("seasons"); seasons != nullptr && seasons->IsArray()) {
            for (const base::Json& season : seasons->Items()) {
                item.seasons.push_back(season.AsString());
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace core
