// What a book's information file carries for the story player, the avatars and the wardrobe: the player's avatar
// configuration, the cast, the wardrobe's prices, locks, groups, properties, timed events, new items and screen
// settings, and the story-script modules loaded with every episode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Maps.h"

namespace base {
class JsonFields;
}

namespace core {

struct MarovanDefinition;

struct BookInfo {
    struct ClosetEvent {
        std::int64_t startTS = 0;
        std::int64_t endTS = 0;
        std::string label;
        std::string info;
        std::vector<std::string> items;
        void Map(base::JsonFields& fields);
        // Started and not yet ended by the device clock; both bounds are exclusive.
        bool IsActive() const;
    };

    // A starting look by lists of choices; information files may carry it, and nothing reads it.
    struct PlayerInfo {
        std::vector<std::string> body;
        std::vector<std::string> hair;
        std::vector<std::string> clothes1;
        std::vector<std::string> clothes2;
        void Map(base::JsonFields& fields);
    };

    struct SeasonClosetConfig {
        std::string defaultSection;
        base::OrderedMap<std::string, int> unlocks;
        void Map(base::JsonFields& fields);
    };

    std::string tag;
    std::string version;
    std::vector<std::string> modules;
    // Read by the avatars, whose shape it follows; null when the file has none.
    base::Json myAvatar;
    // The cast; an entry that is null in the file stays null here.
    std::vector<std::shared_ptr<MarovanDefinition>> avatarsInfo;
    // Null when the file has none: a book without a price table differs, in what it logs, from one with an empty
    // table, and one without a new-item list has no event items either.
    std::optional<base::OrderedMap<std::string, int>> closetPrices;
    base::OrderedMap<std::string, std::string> closetQuestLock;
    base::OrderedMap<std::string, std::vector<std::string>> closetGroups;
    base::OrderedMap<std::string, base::OrderedMap<std::string, std::string>> closetProperties;
    base::OrderedMap<std::string, ClosetEvent> closetEvents;
    std::optional<std::vector<std::string>> closetNewItems;
    SeasonClosetConfig closetConfig;

    // The record of an information file; nothing when the text is no JSON object.
    static std::shared_ptr<BookInfo> Parse(std::string_view json);
};

}  // namespace core
