/*
 * Keeps the seasonal gifts from the remote list and pays them out once. LoadJson parses the list,
 * drops invalid and claimed entries and stores the rest; AnyAvailable then picks those whose time
 * window is open, and Prefab and Gifts answer lookups by key. Claim grants the rewards, adds the
 * key to the profile's claimed text, saves and removes the gift from the list. The held list lives
 * in the World's state and the claimed text in the Game profile, so lookups find nothing until
 * LoadJson has stored a list.
 */
#include "economy/seasonal/SeasonalGift.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "engine/scene/World.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

using GiftList = std::vector<SeasonalGift::SeasonalGiftData>;

constexpr std::string_view EMPTY_OBJECT = "{}";

// The gifts held for the process: the valid, unclaimed ones of the last remote list, or none.
struct Held {
    // No value means nothing is held. LoadJson never stores an empty list, but claiming the last
    // gift leaves one, and AnyAvailable then answers an empty list instead of nothing.
    std::optional<GiftList> data;
};

std::optional<GiftList>& Data() {
    return engine::World::Current().State<Held>().data;
}

// An empty window edge is open; any other must be a whole 64-bit number.
std::optional<std::int64_t> ParseTime(std::string_view text) {
    std::int64_t value = 0;
    // The number must fill the whole text: "120" gives 120, while "120s" stops early and gives
    // nothing, as do an empty text and a number too big for 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool ValidTime(const SeasonalGift::SeasonalGiftData& gift, std::string_view name, const std::string& text) {
    if (text.empty() || ParseTime(text)) {
        return true;
    }
    base::Log::Error(fmt::format("Seasonal gift {}: {} \"{}\" is not a 64-bit number", gift.Key, name, text));
    return false;
}

// One bad reward rejects the whole gift, while a gift with no rewards, or an empty list of them,
// passes and can still be shown and claimed.
bool Valid(std::optional<SeasonalGift::SeasonalGiftData>& gift) {
    if (!gift || gift->Key.empty() || gift->Prefab.empty()) {
        return false;
    }
    if (!ValidTime(*gift, "StartTS", gift->StartTS) || !ValidTime(*gift, "EndTS", gift->EndTS)) {
        return false;
    }
    if (gift->Gifts) {
        return std::ranges::all_of(*gift->Gifts, [](GameItem& item) { return !item.key.empty() && item.IsValid(); });
    }
    return true;
}

// The start belongs to the window and the end does not: with 100 and 200, the gift is on at 100
// and at 199 and off at 200. An edge that has text but no readable number keeps the gift off.
bool OnNow(const SeasonalGift::SeasonalGiftData& gift, std::int64_t now) {
    const std::optional<std::int64_t> start = ParseTime(gift.StartTS);
    const std::optional<std::int64_t> end = ParseTime(gift.EndTS);
    return (gift.StartTS.empty() || (start && now >= *start)) && (gift.EndTS.empty() || (end && now < *end));
}

// Answers the first gift with the key. The pointer leads into the held list and dies when LoadJson
// replaces the list or Claim erases from it, so Prefab and Gifts hand out copies.
const SeasonalGift::SeasonalGiftData* Find(std::string_view key) {
    const std::optional<GiftList>& data = Data();
    if (!data) {
        return nullptr;
    }
    const auto found = std::ranges::find(*data, key, &SeasonalGift::SeasonalGiftData::Key);
    return found != data->end() ? &*found : nullptr;
}

}  // namespace

void SeasonalGift::SeasonalGiftData::Map(base::JsonFields& fields) {
    fields("Key", Key)("Prefab", Prefab)("StartTS", StartTS)("EndTS", EndTS)("Gifts", Gifts);
}

void SeasonalGift::SeasonalGifts::Map(base::JsonFields& fields) {
    fields("popups", popups);
}

// Without a Game nothing counts as claimed, so LoadJson may keep gifts that the profile, once
// there, shows as claimed.
bool SeasonalGift::IsClaimed(std::string_view key) {
    Game* game = Game::Instance();
    if (game == nullptr) {
        return false;
    }
    const std::string claimed = game->SeasonalGifts();
    return !claimed.empty() && claimed.find(key) != std::string::npos;
}

void SeasonalGift::LoadJson(std::string_view json) {
    if (json.empty() || json == EMPTY_OBJECT) {
        return;
    }
    base::JsonError error;
    const std::optional<base::Json> parsed = base::Json::TryParse(json, &error);
    if (!parsed || !parsed->IsObject()) {
        // Text that does not parse and JSON that is no object are logged differently, but both
        // drop the gifts held so far.
        base::Log::Error(parsed ? std::string("Seasonal gifts: the list is no JSON object") : error.ToString());
        Data().reset();
        return;
    }
    auto list = base::FromJson<SeasonalGifts>(*parsed);
    // From the last to the first, as the list is cut down in place.
    for (std::size_t index = list.popups.size(); index-- > 0;) {
        if (!Valid(list.popups[index])) {
            list.popups.erase(list.popups.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    if (list.popups.empty()) {
        Data().reset();
        base::Log::Warning("SeasonalGifts config is not valid: " + std::string(json));
        return;
    }
    GiftList gifts;
    for (std::optional<SeasonalGiftData>& gift : list.popups) {
        // Valid has already removed the entries without a value, so each one left can be
        // dereferenced.
        if (!IsClaimed(gift->Key)) {
            gifts.push_back(std::move(*gift));
        }
    }
    if (gifts.empty()) {
        Data().reset();
        base::Log::Info("Seasonal gifts are already claimed");
        return;
    }
    // The new list replaces the old one whole; nothing is merged.
    Data() = std::move(gifts);
}

std::optional<std::vector<std::string>> SeasonalGift::AnyAvailable() {
    const std::optional<GiftList>& data = Data();
    if (!data) {
        return std::nullopt;
    }
    const std::int64_t now = NetworkTime::NowTS();
    std::vector<std::string> keys;
    for (const SeasonalGiftData& gift : *data) {
        // The claimed text is read again here, since it may have changed, or only become
        // available, after the list was loaded.
        if (!IsClaimed(gift.Key) && OnNow(gift, now)) {
            keys.push_back(gift.Key);
        }
    }
    return keys;
}

std::optional<std::string> SeasonalGift::Prefab(std::string_view key) {
    const SeasonalGiftData* gift = Find(key);
    return gift != nullptr ? std::optional(gift->Prefab) : std::nullopt;
}

// Nothing is answered both for an unknown key and for a gift whose list is absent; the popup
// treats the two alike.
std::optional<std::vector<GameItem>> SeasonalGift::Gifts(std::string_view key) {
    const SeasonalGiftData* gift = Find(key);
    return gift != nullptr ? gift->Gifts : std::nullopt;
}

// Without a Game the gift is neither paid nor dropped, so it stays held for a later claim.
void SeasonalGift::Claim(std::string_view key) {
    std::optional<GiftList>& data = Data();
    Game* game = Game::Instance();
    if (key.empty() || !data || game == nullptr) {
        return;
    }
    // Walking backwards lets the erase below shift only entries already visited.
    for (std::size_t index = data->size(); index-- > 0;) {
        const SeasonalGiftData gift = (*data)[index];
        if (gift.Key != key) {
            continue;
        }
        for (const GameItem& item : gift.Gifts.value_or(std::vector<GameItem>{})) {
            game->ItemAdd(item, Analytics::ISOURCE_SESONALGIFT);
        }
        // The separator goes in only between keys: an empty text becomes "a", and claiming "b"
        // next makes it "a,b".
        std::string claimed = game->SeasonalGifts();
        if (!claimed.empty()) {
            claimed += SEPARATOR;
        }
        game->SetSeasonalGifts(claimed + gift.Key);
        // Saved once the rewards and the key are both in the profile, so that one save carries the
        // two together.
        game->Save(false, true);
        data->erase(data->begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void SeasonalGift::CleanInstance() {
    Data().reset();
}

}  // namespace core
