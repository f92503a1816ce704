// The player profile: one JSON document with everything the player keeps (currencies, progress in each book,
// wardrobe choices, quest progress, A/B assignments, a few timers), its enciphered save file and the queue of
// changed values that goes to the cloud one second after the last save. Every value is stored as text under a
// lower-case key; accessors parse on read and give their default for a missing or unreadable value.
//
// Game is a component of the root object; the state shared by everyone (the change events, the platform, the
// outlets to the cloud backend, the store and the wardrobe) belongs to the running world.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace core {

class DeploymentAccessor;

class Game : public engine::Component {
public:
    enum class SupportedPlatforms { Unsupported = 0, Android = 2, iOS = 4 };
    using UploadQueue = std::map<std::string, std::string>;

    // What the profile hands to its neighbours, set by each of them when it comes up; the wardrobe's are there
    // from the start. Without a cloud backend an upload is refused and its queue kept; without a store a short
    // payment fails at once; without the wardrobe no item is quest-locked and wardrobe rewards grant nothing.
    struct Outlets {
        Outlets();
        std::function<bool(const UploadQueue& paths)> saveCloud;
        std::function<void(std::function<void()> onClose)> showStore;
        std::function<bool(std::string_view dotKey)> isClosetLocked;
        std::function<bool(const GameItem& item)> unlockClosetItem;
    };

    static constexpr std::string_view SAVE_FILE = "savegame.dat";
    static constexpr std::string_view LEGACY_SAVE_FILE = "savegame.json";
    static constexpr std::string_view SAVE_FOLDER = "Data";
    static constexpr std::string_view DEFAULT_PROFILE = "Data/savegame";
    // Where an unreadable profile file is moved before the default replaces it.
    // Unreadable profiles set aside: this name, then the same with ".2", ".3" and so on.
    static constexpr std::string_view UNREADABLE_SAVE_FILE = "savegame.unreadable";
    static constexpr int DEFAULT_GEMS = 20;
    static constexpr std::int64_t MAX_BALANCE = 2147483647;
    // Stored time stamps read back no later than the end of year 9999.
    static constexpr std::int64_t LATEST_TIME = 253402300799;

    // The profile of the running application: the last Game that loaded, or null.
    static Game* Instance();
    static Outlets& GetOutlets();
    // The deployment environment chosen at launch.
    static DeploymentAccessor& Deployment();
    static SupportedPlatforms Platform();
    static std::string_view PlatformName();

    static engine::Event<int>& OnGemsChange();
    static engine::Event<int>& OnTicketsChange();
    static engine::Event<bool>& OnMusicChange();
    static engine::Event<bool>& OnFxChange();
    static engine::Event<bool>& OnNotificationsChange();

    // --- The document and its file.
    bool isDataReady = false;
    bool dirty = false;
    base::Json Savegame = base::Json::Object();
    UploadQueue dictToUpload;

    void LoadAll();
    bool LoadSaveGame();
    void ReloadDefault();
    void CheckSanity(bool save);
    // The cloud backend passes its remote A/B group; nothing or empty leaves the stored one.
    // Stores the A/B group the remote values give, when they give one.
    void OnLoaded();
    // The same with the group at hand; none or an empty one keeps the stored group.
    void OnLoaded(std::optional<std::string_view> serverAB);
    void Save(bool force = false, bool stampTime = true);
    void SaveCloud();
    // The account is gone and the device wiped: from now on this profile is written nowhere, neither to its file
    // nor to the cloud, so that closing the game cannot bring it back.
    void Forget();
    std::string SummaryCollect();
    void DeleteAutosaves();
    void ResetField(std::string_view field, std::string_view book);

    // --- Typed access. A null node is the document itself.
    int GetInt(std::string_view key, const base::Json* node, int defaultValue);
    std::string GetString(std::string_view key, const base::Json* node, std::optional<std::string_view> def = {});
    void SetInt(std::string_view key, std::int64_t value, base::Json* node, std::string_view cloudPath = {});
    void SetString(std::string_view key, std::string_view value, base::Json* node, std::string_view cloudPath = {});

    // Each node is created empty when missing, and replaced by an empty object when it is not one.
    base::Json& progress();
    base::Json& status();
    base::Json& prefs();
    base::Json& library();
    base::Json& questprogress();
    base::Json& abtests();
    base::Json& GetBookNode(std::string_view book);

    std::string Timestamp();
    void SetTimestamp(std::string_view value);
    std::string Summary();
    void SetSummary(std::string_view value);
    int Level();
    std::int64_t TimestampLong();

    int GamesPlayed();
    void SetGamesPlayed(int value);
    int FTUE_Landmark();
    void SetFTUE_Landmark(int value);
    int FTUE_Restart();
    void SetFTUE_Restart(int value);
    std::string test_ab();
    void Settest_ab(std::string_view value);
    std::string CreationTS();
    int sharedAppReward();
    void SetsharedAppReward(int value);
    int gameVersion();
    void SetgameVersion(int value);
    std::string SeasonalGifts();
    void SetSeasonalGifts(std::string_view value);
    std::string FreeSpinNext();
    void SetFreeSpinNext(std::string_view value);
    std::string AdSpinNext();
    void SetAdSpinNext(std::string_view value);
    int AdSpinCurrent();
    void SetAdSpinCurrent(int value);
    std::string Pref_RewardedAdNext();
    void SetPref_RewardedAdNext(std::string_view value);
    int Pref_AdDayOfYear();
    void SetPref_AdDayOfYear(int value);
    int Pref_AdCounter();
    void SetPref_AdCounter(int value);
    bool canShowSharedAppReward();

    // Device settings, in stored preferences.
    static bool Music();
    static void SetMusic(bool on);
    static bool Fx();
    static void SetFx(bool on);
    static bool Notifications();
    static void SetNotifications(bool on);
    static bool RateUsPopupSeen();
    static void SetRateUsPopupSeen(bool seen);

    // --- Currencies, tickets and grants.
    int Gems();
    void SetGems(std::int64_t value);
    void GemsAdd(std::int64_t amount, std::string_view tag);
    void RefreshGems();
    void TryConsumeGems(int cost, std::string tag, std::function<void()> onSuccess, std::function<void()> onFail);
    int Tickets();
    void SetTickets(std::int64_t value);
    void TicketsAdd(std::int64_t count, std::string_view tag);
    void TicketsFill();
    std::int64_t TicketsOriginTS();
    void SetTicketsOriginTS(std::int64_t value);
    std::int64_t InfiniteTicketsTS();
    void SetInfiniteTicketsTS(std::int64_t value);
    bool InfiniteTickets();
    std::int64_t SecondsToFullTickets();
    void ItemAdd(const GameItem& item, std::string_view tag);
    // A payer is marked so, or bought a product of the catalogue before on this device.
    bool Payer();
    // Any product of the catalogue's in-app list counts a purchase on this device.
    bool FindPreviousPurchases();
    void SetPayer(bool value);
    std::string TimeLastPurchase();
    void SetTimeLastPurchase(std::string_view value);

    // --- Progress in each book, story purchases and quests.
    std::string PlayerNameGet(std::string_view book);
    void PlayerNameSet(std::string_view book, std::string_view name);
    bool PlayedBook(std::string_view book);
    std::string Partner(std::string_view book);
    void PartnerSet(std::string_view book, std::string_view partner);
    int PlayingEpisodeGet(std::string_view book);
    void PlayingEpisodeSet(std::string_view book, int episode);
    int PlayingEpisode();
    void SetPlayingEpisode(int episode);
    void PlayingEpisodeBookIncrease();
    int TicketEpisodesGet(std::string_view book);
    void TicketEpisodesSet(std::string_view book, int episode);
    int SeenEpisodesGet(std::string_view book);
    void SeenEpisodesSet(std::string_view book, int count);
    std::string PlayerConfigGet(std::string_view book);
    // Marks the book's avatar as made, under the player's key.
    void PlayerConfigSet(std::string_view book, std::string_view key);
    std::string Characters(std::string_view book);
    void CharactersSet(std::string_view book, std::string_view list);
    void CharactersAdd(std::string_view book, std::string_view key, bool save);
    std::vector<std::string> CharactersList(std::string_view book);
    int GetEndOfChapterClaimed(std::string_view book);
    void SetEndOfChapterClaimed(std::string_view book, int value);
    std::string BookLast();
    void SetBookLast(std::string_view book);
    bool HasPurchasedOption(std::string_view bookKey, int volumeID, int volumeEID, std::string_view optionId);
    void SetOptionPurchased(std::string_view bookKey, int volumeID, int volumeEID, std::string_view optionId);
    int GetQuestProgress(QuestGroup group, std::string_view category);
    bool SaveQuestProgress(QuestGroup group, std::string_view category, int value);
    int GetQuestCategoryClaimed(QuestGroup group, std::string_view category);
    int SaveQuestClaim(QuestGroup group, std::string_view category);
    bool ResetQuestProgress(QuestGroup group, std::string_view category);
    // The daily quest set in its text form; the quests read and write it.
    std::string GetDailyQuestGroup();
    std::string SetDailyQuestGroup(std::string_view text);
    void TEST_FixMissingData(std::string_view book);

    // --- Wardrobe, in the current book unless a season is given.
    std::string GetCloset(ClosetSection section);
    void SetCloset(ClosetSection section, std::string_view value);
    bool HasCloset();
    void DeleteCloset();
    static std::string ClosetItem_GetDotKey(ClosetSection section, std::string_view item);
    bool ClosetItem_Owned(ClosetSection section, std::string_view item, std::string_view season = {});
    void ClosetItem_Save(ClosetSection section, std::string_view item, int price);
    void ClosetItem_Unlock(ClosetSection section, std::string_view item, std::string_view season = {});
    bool ClosetItem_Locked(ClosetSection section, std::string_view item);
    void ClosetUsedItem_Save(std::string_view item);
    bool IsClosetItemUsed(std::string_view item);

    // --- Initial values and A/B assignments.
    void CheckForInitialValues();
    void SetInitialGems();
    void SetInitialTickets();
    bool ABS5UnlockAllCloset();
    void SetABS5UnlockAllCloset(bool value);
    base::Json& ABNarrative();
    void ABNarrativeSave(const base::Json& narrative);

protected:
    void Wake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Closing the game writes what changed since the last save, as leaving it from its own menu does: the launch
    // counts its game long before anything else saves, and that count must survive a close.
    void OnQuit() override;

private:
    engine::Routine CR_Upload();
    bool WriteFile();
    base::Json& Node(base::Json& parent, std::string_view key);
    base::Json& NodeOf(std::string_view key);
    void StoreText(base::Json& node, std::string_view key, std::string text, std::string_view cloudPath);
    void Queue(std::string_view cloudPath, std::string text);
    std::string BookPath(std::string_view book, std::string_view key) const;
    void SpendGems(int cost, std::string_view tag, const std::function<void()>& onSuccess);

    engine::RoutineHandle synchCoroutine;
    // A save made while the component could run no routine (while it wakes, or switched off) uploads once it can.
    bool uploadPending = false;
    // An unreadable profile that could not be set aside stays where it is: nothing is written over it.
    bool keepUnreadable = false;
    // Loaded without a valid pass phrase: the profile lives in memory and the file on disk is never written.
    bool inMemoryOnly = false;
    bool forgotten = false;
};

}  // namespace core
