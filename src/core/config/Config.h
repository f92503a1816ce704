// The game's tuning values (ticket limits, restart costs, premium choice prices, rating-prompt and inbox pacing,
// rewards, the default book), read by slash paths such as "Lives/maxLives" from two documents: the remote one,
// installed after each activation of remote configuration, wins wherever it holds a node; the built-in
// "Data/Config" answers otherwise; every getter has its own default for a path neither holds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/GameItem.h"

namespace base {
class Json;
}

namespace core {

class Config {
public:
    static constexpr std::string_view LOCAL_DOCUMENT = "Data/Config";

    // Installs the remote document; an empty text is ignored, an unreadable one counts as an empty object.
    static void UpdateConfigRemote(std::string_view jsonRemote);
    // A remote document has been installed, readable or not.
    static bool HasRemoteConfig();
    // The remote document, or null until the first one arrives.
    static const base::Json* configRemote();

    // The value at the path when the node found there is of the matching kind; else the default.
    static std::string SafeGetString(std::string_view path, std::string_view defaultValue);
    static int SafeGetInt(std::string_view path, int defaultValue);
    static float SafeGetFloat(std::string_view path, float defaultValue);
    static bool SafeGetBool(std::string_view path, bool defaultValue);

    static int TicketsMaxAmount();
    static int TicketsMinutesToRecover();
    static int RestartVolumeCost();
    static int RestartEpisodeCost();
    static int GetDailyQuestRefreshHours();
    static int GetRemainderNotificationMins();
    // The gem price of a premium choice by the first of its tier letters ("A" to "E").
    static int PremiumOptionPrice(std::span<const std::string> tiers);
    static bool AdsEnabled();
    static int RateUsFirstTime();
    static int RateUsNextTimesIncrement();
    static int MinutesBetweenInboxFetch();
    static int ShareAppLevelAppear();
    static std::string GetShareAppLink();
    static int GetGameUpdateGems();
    // The first book: the stored choice, else, on the very first launch, the configured one when the catalogue
    // holds it (it then becomes the last played book), else "sunvara_6". The answer is stored.
    static std::string DefaultBook();
    // The reward for sharing the game, and for updating it.
    static std::vector<GameItem> GetShareAppReward();
    static std::vector<GameItem> GetGameUpdateGemsAsReward();

private:
    static constexpr std::string_view DEFAULT_SHARE_REWARD = "[{'key':'gems','quantity': 75}]";
    static constexpr int DEFAULT_SHARE_REWARD_GEMS = 75;
    // Past this first-time landmark (the intro) the first launch is over.
    static constexpr int FIRST_BOOK_LANDMARK_LIMIT = 7;

    static std::optional<std::string> FirstLaunchDefaultBook();
};

}  // namespace core
