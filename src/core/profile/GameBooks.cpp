// The profile's place in each book (player name, partner, episode, ticket mark, met characters), the premium
// story choices already bought and the progress of quests.
#include <exception>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "home/library/LibraryData.h"
#include "player/autosave/RuntimeProgress.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

constexpr std::string_view DEFAULT_LAST_BOOK = "sunvara_4";
constexpr std::string_view DAILY_PREFIX = "daily_";
constexpr std::string_view TIER_SUFFIX = "_tier";
constexpr std::string_view PURCHASED_OPTIONS = "purchased_options";
constexpr int MISSING_NAME_EPISODE = 2;
constexpr int MISSING_NAME_BOOK_ID = 6;

// Lowercases prefix and category together, so daily "Login" gives daily_login, global "Login"
// gives login, and categories that differ only in case share one counter. The quest methods below
// that take a group build their key here, so a change to this form would cut players off from
// progress already stored.
std::string QuestKey(QuestGroup group, std::string_view category) {
    return base::ToLower((group == QuestGroup::daily ? std::string(DAILY_PREFIX) : std::string()) +
                         std::string(category));
}

}  // namespace

// Trimming on read makes a name of spaces count as empty, which PlayedBook depends on.
// PlayerNameSet stores the text as it comes.
std::string Game::PlayerNameGet(std::string_view book) {
    return std::string(base::Trim(GetString("name", &GetBookNode(book))));
}
void Game::PlayerNameSet(std::string_view book, std::string_view name) {
    SetString("name", name, &GetBookNode(book), BookPath(book, "name"));
}
// No separate mark exists for a started book: having a player name is the mark. Clearing the name
// would therefore make the book look unplayed.
bool Game::PlayedBook(std::string_view book) {
    return !PlayerNameGet(book).empty();
}
std::string Game::Partner(std::string_view book) {
    return GetString("partner", &GetBookNode(book));
}
void Game::PartnerSet(std::string_view book, std::string_view partner) {
    SetString("partner", partner, &GetBookNode(book), BookPath(book, "partner"));
}
// Episodes count from 1, and a book without a stored episode stands at its first.
int Game::PlayingEpisodeGet(std::string_view book) {
    return GetInt("episode", &GetBookNode(book), 1);
}
void Game::PlayingEpisodeSet(std::string_view book, int episode) {
    SetInt("episode", episode, &GetBookNode(book), BookPath(book, "episode"));
}
int Game::PlayingEpisode() {
    return PlayingEpisodeGet(App::Book());
}
void Game::SetPlayingEpisode(int episode) {
    PlayingEpisodeSet(App::Book(), episode);
}
// Reads and writes the current book's episode in two steps. A book with nothing stored goes from
// the default 1 to 2. No upper limit is applied here, so the caller has to know that a next
// episode exists.
void Game::PlayingEpisodeBookIncrease() {
    SetPlayingEpisode(PlayingEpisode() + 1);
}
int Game::TicketEpisodesGet(std::string_view book) {
    return GetInt("ticket_episodes", &GetBookNode(book), 1);
}
// The mark only rises. With 3 stored, a call with 2 or 3 writes nothing and a call with 5 stores
// 5. Since an absent mark reads as 1, a first call with 1 writes nothing either.
void Game::TicketEpisodesSet(std::string_view book, int episode) {
    if (episode > TicketEpisodesGet(book)) {
        SetInt("ticket_episodes", episode, &GetBookNode(book), BookPath(book, "ticket_episodes"));
    }
}
int Game::SeenEpisodesGet(std::string_view book) {
    return GetInt("seen_episodes", &GetBookNode(book), 0);
}
// Overwrites in both directions, unlike TicketEpisodesSet, so a lower count replaces a higher one.
void Game::SeenEpisodesSet(std::string_view book, int count) {
    SetInt("seen_episodes", count, &GetBookNode(book), BookPath(book, "seen_episodes"));
}
std::string Game::PlayerConfigGet(std::string_view book) {
    return GetString("player", &GetBookNode(book));
}
void Game::PlayerConfigSet(std::string_view book, std::string_view key) {
    SetString("player", key, &GetBookNode(book), BookPath(book, "player"));
}
std::string Game::Characters(std::string_view book) {
    return std::string(base::Trim(GetString("characters", &GetBookNode(book))));
}
void Game::CharactersSet(std::string_view book, std::string_view list) {
    SetString("characters", list, &GetBookNode(book), BookPath(book, "characters"));
}

// The first key is stored bare and later ones follow a semicolon, as in ANA and then ANA;BEN,
// which is the form CharactersList splits.
void Game::CharactersAdd(std::string_view book, std::string_view key, bool save) {
    const std::string list = Characters(book);
    if (list.empty()) {
        CharactersSet(book, key);
    } else if (list.find(base::ToUpper(key)) == std::string::npos) {
        CharactersSet(book, list + ";" + std::string(key));
    }
    // A caller that adds several characters can pass false and save once at the end; until then
    // the change has not been saved by this method.
    if (save) {
        Save(false, true);
    }
}

// The empty list is answered before Split, so a book where nobody was met gives zero entries and
// not one blank key.
std::vector<std::string> Game::CharactersList(std::string_view book) {
    const std::string list = Characters(book);
    return list.empty() ? std::vector<std::string>() : base::Split(list, ';');
}

int Game::GetEndOfChapterClaimed(std::string_view book) {
    return GetInt("endofchapterclaimed", &GetBookNode(book), 0);
}
void Game::SetEndOfChapterClaimed(std::string_view book, int value) {
    SetInt("endofchapterclaimed", value, &GetBookNode(book));
}
std::string Game::BookLast() {
    return GetString("lastbook", &status(), DEFAULT_LAST_BOOK);
}
void Game::SetBookLast(std::string_view book) {
    SetString("lastbook", book, &status(), "/status/lastbook");
}

// Walks down purchased_options, then vol and ep nodes, to the option's own entry: volume 1,
// episode 3 is looked up under vol1 and ep3. An option without an entry reads as 0, not bought.
bool Game::HasPurchasedOption(std::string_view bookKey, int volumeID, int volumeEID, std::string_view optionId) {
    // An empty book or option names no entry, so the answer is "not bought" before any node is
    // looked up. SetOptionPurchased refuses the same input, which keeps the two in step.
    if (bookKey.empty() || optionId.empty()) {
        return false;
    }
    base::Json& options = Node(GetBookNode(bookKey), PURCHASED_OPTIONS);
    base::Json& volume = Node(options, "vol" + std::to_string(volumeID));
    base::Json& episode = Node(volume, "ep" + std::to_string(volumeEID));
    return GetInt(optionId, &episode, 0) != 0;
}

// Must walk the same nodes as HasPurchasedOption, or a paid choice would be offered for sale
// again. No gems are taken and no save is made here; both are left to the caller.
void Game::SetOptionPurchased(std::string_view bookKey, int volumeID, int volumeEID, std::string_view optionId) {
    if (bookKey.empty() || optionId.empty()) {
        return;
    }
    base::Json& options = Node(GetBookNode(bookKey), PURCHASED_OPTIONS);
    base::Json& volume = Node(options, "vol" + std::to_string(volumeID));
    base::Json& episode = Node(volume, "ep" + std::to_string(volumeEID));
    // The path repeats the node walk as text, with the option in lower case: book sunvara_4,
    // volume 1, episode 3 and option Opt_A give
    // /library/sunvara_4/purchased_options/vol1/ep3/opt_a.
    const std::string path =
        base::Format("/library/{0}/purchased_options/vol{1}/ep{2}/", bookKey, volumeID, volumeEID) +
        base::ToLower(optionId);
    SetString(optionId, "1", &episode, path);
}

int Game::GetQuestProgress(QuestGroup group, std::string_view category) {
    return GetInt(QuestKey(group, category), &questprogress(), 0);
}

// Replaces the stored progress with the value and does not add to it. The result is true in every
// case, so it says nothing about whether the value changed.
bool Game::SaveQuestProgress(QuestGroup group, std::string_view category, int value) {
    const std::string key = QuestKey(group, category);
    SetInt(key, value, &questprogress(), "/questprogress/" + key);
    return true;
}

// The count of claimed tiers sits beside the progress under the same key plus _tier: daily_login
// holds the progress and daily_login_tier the claims. A quest never claimed reads as 0.
int Game::GetQuestCategoryClaimed(QuestGroup group, std::string_view category) {
    return GetInt(QuestKey(group, category) + std::string(TIER_SUFFIX), &questprogress(), 0);
}

// Counts one more claim and returns the new count, so the first claim returns 1. Whether the
// progress has earned that tier is not tested here, and the progress itself stays as it is.
int Game::SaveQuestClaim(QuestGroup group, std::string_view category) {
    const std::string key = QuestKey(group, category) + std::string(TIER_SUFFIX);
    const int claimed = GetQuestCategoryClaimed(group, category) + 1;
    SetInt(key, claimed, &questprogress(), "/questprogress/" + key);
    return claimed;
}

// Progress and claimed tiers go back to 0 together. If the tier count stayed, a restarted quest
// would begin with its earlier tiers already marked as claimed.
bool Game::ResetQuestProgress(QuestGroup group, std::string_view category) {
    SaveQuestProgress(group, category, 0);
    const std::string tier = QuestKey(group, category) + std::string(TIER_SUFFIX);
    SetInt(tier, 0, &questprogress(), "/questprogress/" + tier);
    return true;
}

std::string Game::GetDailyQuestGroup() {
    return GetString("dailygroup", &questprogress());
}

// Returns the text it was given, not a value read back from the profile.
std::string Game::SetDailyQuestGroup(std::string_view text) {
    SetString("dailyGroup", text, &questprogress(), "/questprogress/dailyGroup");
    return std::string(text);
}

// An early build could leave the default book at its second episode without the player's name; such a profile
// goes back to the first episode so that the name is asked again.
void Game::TEST_FixMissingData(std::string_view book) {
    // An exception from any step ends the repair with a warning and does not reach the caller.
    // Steps done before the throw are not rolled back.
    try {
        LibraryData* catalogue = App::Library();
        const auto record = catalogue != nullptr ? catalogue->GetBook(book) : nullptr;
        if (record == nullptr) {
            return;
        }
        base::Log::Info(base::Format("====== CHECK BOOK {0} CURRENT EPISODE {1}", book, PlayingEpisodeGet(book)));
        // All three must hold: episode 2, the book with ID 6, and no player name. A named player
        // in the same episode keeps their place.
        if (PlayingEpisodeGet(book) == MISSING_NAME_EPISODE && record->GetID() == MISSING_NAME_BOOK_ID &&
            !PlayedBook(book)) {
            Analytics::Send_DeveloperLog(Analytics::DEVELOPER_TAG_MISSING_PLAYERNAME, "");
            PlayingEpisodeSet(book, 1);
            // The catalogue record carries its own copy of the episode, so it has to follow the
            // profile or the two would disagree.
            record->currentEpisode = 1;
            // Autosaves under this book's key date from before the step back to episode 1, so they
            // are deleted before the profile is saved.
            RuntimeProgress::RuntimeProgress_Delete(RuntimeProgress::GetAutoSaveNames(record->key));
            Save(false, true);
        }
    } catch (const std::exception&) {
        base::Log::Warning("FIX MISSING DATA: Exception");
    }
}

}  // namespace core
