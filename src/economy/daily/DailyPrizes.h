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

namespace core {

class DailyPrizes : public engine::Component {
public:
    struct Data {
        std::int64_t creationTS = 0;
        std::int64_t lastClaimTS = 0;
        std::int32_t daysClaimed = 0;
        std::vector<std::vector<GameItem>> days;
    };

    struct DataExtended : Data {
        bool enabled = true;
    };

    static constexpr std::string_view FILE_NAME = "dailyPrizes.dat";
    static constexpr std::string_view BUILT_IN = "dailyPrizes.json";
    static constexpr std::string_view FOLDER = "Data";
    static constexpr std::string_view SOURCE_TAG = "REWARDNEWDAY";

    // The calendar on the root object, or null.
    static DailyPrizes* Instance();

    int DaysClaimed() const;
    std::vector<std::vector<GameItem>> Prizes() const;
    void Load();
    void LoadRemote(std::string_view json);
    bool CanBeClaimed();
    void Claim(std::function<void()> onClaimed);
    void DebugReset();

protected:
    void Wake() override;

private:
    std::optional<Data> data;
    std::optional<DataExtended> remote;
};

}  // namespace core
