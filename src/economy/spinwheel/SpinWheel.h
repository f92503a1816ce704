// The spin wheel's rules: a configuration of profiles chosen by condition, one free spin a day and a number of
// spins a day paid with a rewarded ad, and whether the wheel opens by itself today.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"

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
    };

    struct SpinWheelConfig {
        bool disabled = false;
        std::optional<std::vector<std::optional<SpinWheelProfile>>> profiles;
    };

    static constexpr std::string_view AUTO_POPUP_PREFERENCE = "QORM2_Next_Spin_Auto_Popup";

    // Whether a free or an ad spin is available now; autoPopup tells whether the wheel should open by itself.
    static bool IsAvailable(bool& autoPopup);
    static bool IsThereFreeSpin();
    static bool IsThereAdSpin();
    static std::optional<std::vector<int>> GetProbabilities();
    static int GetSpinsWithAds();
    static void SetNextSpin(bool freeSpin);
    static void SetNextAutoPopup();
    static std::vector<GameItem> GetGameItems(std::string_view prize);
    static void CleanInstance();
};

}  // namespace core
