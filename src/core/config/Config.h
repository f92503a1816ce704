// The game's tuning values (ticket limits, restart costs, premium choice prices, rating-prompt and inbox pacing,
// rewards, the default book), read by slash paths such as "Lives/maxLives" from two documents: the remote one,
// installed after each activation of remote configuration, wins wherever it holds a node; the built-in
// "Data/Config" answers otherwise; every getter has its own default for a path neither holds.
#pragma once

#include <span>
#include <string>
#include <string_view>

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
    // The stored default book, else "sunvara_6" (which is then stored).
    static std::string DefaultBook();
};

}  // namespace core
