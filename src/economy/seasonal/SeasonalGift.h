// Seasonal gifts: one-off presents announced through remote configuration, each with its own popup design, an
// optional time window and rewards. A claimed gift's key stays in the profile for good.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"

namespace base {
class JsonFields;
}

namespace core {

class SeasonalGift {
public:
    struct SeasonalGiftData {
        std::string Key;
        // The popup design, found among the content's popups as "popups/" + Prefab.
        std::string Prefab;
        // Epoch seconds as text; empty for an open end.
        std::string StartTS;
        std::string EndTS;
        std::optional<std::vector<GameItem>> Gifts;

        void Map(base::JsonFields& fields);
    };

    struct SeasonalGifts {
        std::vector<std::optional<SeasonalGiftData>> popups;

        void Map(base::JsonFields& fields);
    };

    static constexpr std::string_view SEPARATOR = ",";

    // Takes the remote list: invalid gifts and claimed ones are dropped; an empty text or "{}" keeps what is held.
    static void LoadJson(std::string_view json);
    // The keys available now, in the list's order; nothing when no gifts are held.
    static std::optional<std::vector<std::string>> AnyAvailable();
    static std::optional<std::string> Prefab(std::string_view key);
    static std::optional<std::vector<GameItem>> Gifts(std::string_view key);
    // Grants the gift's rewards, records its key in the profile and forgets it.
    static void Claim(std::string_view key);
    static void CleanInstance();

    // The claimed list holds the key somewhere in its text: a key inside a longer claimed key counts.
    static bool IsClaimed(std::string_view key);
};

}  // namespace core
