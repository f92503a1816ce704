// The game's one front to the analytics stream: an operation per event, each building its named parameters and
// handing them to one pipeline that adds the common parameters (player, balances, episode, device, play time),
// converts each value to a typed parameter and logs the event with the backend's analytics. It also keeps a
// first-time landmark from being reported twice, counts the play time across launches and names the source tags
// that every currency change carries. Nothing waits on it, and no failure reaches a caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "services/analytics/FTUE_Steps.h"

namespace core {

// The named parameters of one event, in the order they were added. A value may be of a type the stream does not
// take (a truth value): the pipeline then leaves that parameter out with a warning.
class EventParams {
public:
    using Value = std::variant<std::monostate, std::string, int, std::int64_t, float, double, bool>;

    EventParams() = default;
    EventParams(std::initializer_list<std::pair<std::string, Value>> items);

    // Throws std::invalid_argument when the name is already there.
    EventParams& Add(std::string name, Value value);
    void Set(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;

    const std::vector<std::pair<std::string, Value>>& Items() const { return items; }
    bool Empty() const { return items.empty(); }

private:
    std::vector<std::pair<std::string, Value>> items;
};

class Analytics {
public:
    struct EventData {
        std::string name;
        EventParams parameters;
    };

    // Source tags passed with Game::TicketsAdd, GemsAdd and ItemAdd.
    static constexpr std::string_view ITYPE_CLOSET = "CLOSET";
    static constexpr std::string_view ITYPE_RESTARTEPISODE = "RESTARTEPISODE";
    static constexpr std::string_view ITYPE_RESTARTVOLUME = "RESTARTVOLUME";
    static constexpr std::string_view ISOURCE_ENDOFDAY = "REWARDENDOFDAY";
    static constexpr std::string_view ISOURCE_GAMEUPDATE = "GAMEUPDATE";
    static constexpr std::string_view ISOURCE_INBOX = "INBOX";
    static constexpr std::string_view ISOURCE_NEWDAY = "REWARDNEWDAY";
    static constexpr std::string_view ISOURCE_REWARDDAILY = "REWARDDAILY";
    static constexpr std::string_view ISOURCE_REWARDQUEST = "REWARDQUEST";
    static constexpr std::string_view ISOURCE_SESONALGIFT = "REWARDSEOSONALGIFT";
    static constexpr std::string_view ISOURCE_SHARE = "REWARDSHARE";
    static constexpr std::string_view ISOURCE_SPINWHEEL = "REWARDSPINWHEEL";
    static constexpr std::string_view ISOURCE_UNLOCKEPISODE = "UNLOCKEPISODE";
    static constexpr std::string_view SOURCE_HOME_REWARDED_AD = "HOME_REWARDED_AD";

    // Developer-log tags.
    static constexpr std::string_view DEVELOPER_TAG_INCOMPLETE_VARS_DOWNLOADED = "incomplete_vars";
    static constexpr std::string_view DEVELOPER_TAG_SAVE_LEVEL_VARS = "save_level_vars";
    static constexpr std::string_view DEVELOPER_TAG_MISSING_PLAYERNAME = "missing_playername";
    static constexpr std::string_view DEVELOPER_TAG_ERROR_LOADING_NARRATIVE = "error_loading_narrative";
    static constexpr std::string_view DEVELOPER_TAG_ERROR_LOADING_BOOK = "error_loading_book";

    // The stored total play time in whole seconds, rewritten with every event.
    static constexpr std::string_view PREFS_PLAYTIME = "playtimeSeconds";

    // --- Start.
    // Begins the start and returns at once: once the backend runs with a signed-in player, the device and
    // advertising identifiers are taken.
    static void Init();
    static void Initialized();
    static bool IsInitialized();
    static void CleanInstance();
    static void Log(std::string_view text);
    static void Warn(std::string_view text);

    // --- The pipeline.
    static void ProcessEvent(std::string_view eventName, std::optional<EventParams> eventParams);
    static void AddCommonParams(EventParams& eventParams);
    static void SendEvent(const std::string& eventName, const EventParams& eventParams);

    // --- The events.
    static void Send_FTUE(FTUE_Steps step);
    static void Send_AdView(std::string_view type, std::string_view name, std::string_view state, double revenue,
                            std::optional<std::string_view> network);
    static void Send_AdImpression(std::string_view platform, std::string_view format, std::string_view source,
                                  std::string_view unitName, std::string_view currency, double value);
    static void Send_SessionStart();
    static void Send_PlayerSetup(std::string_view body);
    static void Send_EpisodeStart();
    static void Send_EpisodeExit();
    static void Send_EpisodeCompleted();
    static void Send_TermsAccepted();
    static void Send_SelectChoice(std::string_view title, int group, std::string_view optionGroup, int choiceID,
                                  std::string_view variant, int gemCost);
    static void Send_SeasonCompleted(std::string_view partner);
    static void Send_NextSeasonPrompt(std::string_view suggestedNextSeason, bool accepted);
    static void Send_QuestCompleted(int gemReward);
    static void Send_RestartEpisode(int ticketCost);
    static void Send_RestartVolume(int ticketCost);
    static void Send_RestartSeason();
    static void Send_ChangeOutfit(std::string_view outfitStart, std::string_view outfitEnd);
    static void Send_SocialAction(Social_Action id);
    static void Send_TransactionIAP(std::string_view id, std::string_view transactionID,
                                    std::string_view validatedPurchaseDate, std::string_view validatedTransactionID);
    static void Send_VirtualCurrencyEarn(std::string_view currency, std::string_view source, int quantity);
    static void Send_VirtualCurrencySpend(std::string_view currency, std::optional<std::string_view> itemName,
                                          int quantity);
    static void Send_FirstSpendAfterPurchase(std::string_view currency, std::string_view itemName);
    static void Send_NarrativeWarning(std::string_view levelKey, std::string_view missingVar);
    static void Send_Error(std::string_view error);
    static void Send_OpenStore();
    static void Send_StoreTapProduct(std::string_view product);
    static void Send_PurchaseNotCompleted(std::string_view reason);
    static void Send_BeOutOfTickets();
    static void Send_OpenWardrobe();
    static void Send_WardrobePurchasePopup(const std::vector<std::string>& items, int totalPrice);
    static void Send_WardrobePurchaseCompleted();
    static void Send_WardrobePurchaseCanceled();
    static void Send_ExceptionSavingCloud(std::string_view message);
    static void Send_PushNotificationStatus(bool notificationsEnabled);
    static void Send_DownloadStarted();
    static void Send_DownloadFinished();
    static void Send_DeveloperLog(std::string_view tag, std::string_view info);
};

}  // namespace core
