// The spin wheel's rules: a configuration of profiles chosen by condition, one free spin a day and a number of
// spins a day paid with a rewarded ad, and whether the wheel opens by itself today.
//
// The day's spins are counted against the trusted server time and end at the next midnight of the device's time
// zone after it, so that a clock moved back gives no spin; the wheel's opening by itself follows the device clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"

namespace base {
class JsonFields;
}
namespace engine {
class Host;
}

namespace core {

class SpinWheel {
public:
    struct SpinWheelProfile {
        std::string id;
        std::string condition;
        bool autopopup = false;
        bool freespin = false;
        std::int32_t spinswithads = 0;
        std::optional<std::vector<int>> probabilities;

        void Map(base::JsonFields& fields);
    };

    struct SpinWheelConfig {
        bool disabled = false;
        std::optional<std::vector<std::optional<SpinWheelProfile>>> profiles;

        void Map(base::JsonFields& fields);
    };

    static constexpr std::string_view AUTO_POPUP_PREFERENCE = "QORM2_Next_Spin_Auto_Popup";
    static constexpr std::size_t PRIZE_COUNT = 6;
    static constexpr int PROBABILITY_TOTAL = 100;
    // The prizes in the order of a profile's probabilities.
    static constexpr std::array<std::string_view, PRIZE_COUNT> PRIZES = {"1gem",    "2gems",    "5gems",
                                                                         "1ticket", "5tickets", "5gems5tickets"};
    static constexpr int SLOT_COUNT = 8;

    // Whether a free or an ad spin is available now; autoPopup tells whether the wheel should open by itself.
    static bool IsAvailable(bool& autoPopup);
    static bool IsThereFreeSpin();
    static bool IsThereAdSpin();
    // Whether the day's ad spins are not all used, whatever the supply of ads; once the count's reset time has
    // passed, the count starts again from 0.
    static bool AdSpinsLeft();
    static std::optional<std::vector<int>> GetProbabilities();
    static int GetSpinsWithAds();
    static void SetNextSpin(bool freeSpin);
    static void SetNextAutoPopup();
    static std::vector<GameItem> GetGameItems(std::string_view prize);
    static void CleanInstance();

    // The prize a draw r of 1 to 100 gives: the first whose running sum of probabilities reaches r; the first
    // prize when none does.
    static std::string_view PrizeFor(const std::vector<int>& probabilities, int r);
    // The wheel's slot (1 to 8) that shows the prize, one of its two at random where it has two; slot 1 for a name
    // the wheel does not show.
    static int LandingSlot(std::string_view prize, engine::Host& random);
};

}  // namespace core
