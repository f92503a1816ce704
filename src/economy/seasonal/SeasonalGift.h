// Seasonal gifts: one-off presents announced through remote configuration, each with its own popup design, an
// optional time window and rewards. A claimed gift's key stays in the profile for good.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"

namespace core {

class SeasonalGift {
public:
    struct SeasonalGiftData {
        std::string Key;
        std::string Prefab;
        std::string StartTS;
        std::string EndTS;
        std::optional<std::vector<GameItem>> Gifts;
    };

    struct SeasonalGifts {
        std::vector<std::optional<SeasonalGiftData>> popups;
    };

    static constexpr std::string_view SOURCE_TAG = "REWARDSEOSONALGIFT";

    static void LoadJson(std::string_view json);
    // The keys available now, in the list's order; nothing when no gifts are held.
    static std::optional<std::vector<std::string>> AnyAvailable();
    static std::optional<std::string> Prefab(std::string_view key);
    static std::optional<std::vector<GameItem>> Gifts(std::string_view key);
    static void Claim(std::string_view key);
    static void CleanInstance();
};

}  // namespace core
