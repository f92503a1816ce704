// The daily prizes: a calendar of (normally) seven days of rewards, one claim per UTC day by the server's clock.
// The player's calendar is kept enciphered; a remote override may replace its prizes, or switch claiming off.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"

namespace base {
class JsonFields;
}

namespace core {

class RewardClaim;

class DailyPrizes : public engine::Component {
public:
    struct Data {
        // Both are 00:00 UTC of their day, in epoch seconds.
        std::int64_t creationTS = 0;
        std::int64_t lastClaimTS = 0;
        // The next day to claim, from 0.
        std::int32_t daysClaimed = 0;
        std::vector<std::vector<GameItem>> days;

        void Map(base::JsonFields& fields);
    };

    // The remote override: only `enabled` and `days` are read.
    struct DataExtended : Data {
        bool enabled = true;

        void Map(base::JsonFields& fields);
    };

    static constexpr std::string_view FILE_NAME = "dailyPrizes.dat";
    static constexpr std::string_view BUILT_IN = "dailyPrizes.json";
    static constexpr std::string_view FOLDER = "Data";
    static constexpr std::int64_t DAY_SECONDS = 86'400;
    // However long the calendar, the days wrap after the seventh.
    static constexpr int LONGEST_WEEK = 7;
    static constexpr float OVERLAY_TIMEOUT = 0.75f;

    // The calendar on the root object, or null.
    static DailyPrizes* Instance();
    // 00:00 UTC of the day of that epoch second.
    static std::int64_t DayStart(std::int64_t epochSeconds);
    // 00:00 UTC of the server's day: the player cannot move it by setting the device's clock.
    static std::int64_t Today();

    int DaysClaimed() const;
    // The days to show: the player's, with each day the override has replaced by its own.
    std::vector<std::vector<GameItem>> Prizes() const;
    // Reads the player's calendar, or creates (and saves) a new one from the built-in calendar.
    void Load();
    // Takes the remote override; a text that does not read keeps the previous one.
    void LoadRemote(std::string_view json);
    bool CanBeClaimed();
    // Shows the next day's prizes in the reward overlay and grants them when it closes; onClaimed runs then, or at
    // once when there is nothing to claim. Returns the overlay that the claim waits on, if any.
    RewardClaim* Claim(std::function<void()> onClaimed);
    // Makes the next prize claimable at once.
    void DebugReset();

    // The player's calendar once loaded.
    const std::optional<Data>& Calendar() const { return data; }

protected:
    void Wake() override;

private:
    void Create();
    void Save();
    std::vector<GameItem> PrizesToClaim();
    void Grant(const std::vector<GameItem>& prizes);
    void Advance();

    std::optional<Data> data;
    std::optional<DataExtended> remote;
};

}  // namespace core
