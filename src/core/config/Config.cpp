/*
 * Looks up the game's settings in two JSON layers held per world: the remote configuration set by
 * UpdateConfigRemote, and a built-in document read at the first lookup that needs it. The named
 * getters pass a path such as "Lives/maxLives" to one of the SafeGet methods, which find the node,
 * check its kind and otherwise return the caller's default. DefaultBook also writes: it stores its
 * choice in the preferences, so that later calls return the same book.
 */
#include "core/config/Config.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/BuildProfile.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/util/Extensions.h"
#include "engine/assets/Assets.h"
#include "engine/host/Preferences.h"
#include "engine/scene/World.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

constexpr int DEFAULT_MAX_TICKETS = 2;
constexpr int DEFAULT_MINUTES_TO_RECOVER = 120;
constexpr std::string_view SHARE_LINK_SETTING = "url/shareApp";

// An empty optional means not loaded so far; an empty object means that a text was taken in but
// held nothing usable.
struct ConfigState {
    std::optional<base::Json> configRemote;
    std::optional<base::Json> configLocal;
};

ConfigState& State() {
    return engine::World::Current().State<ConfigState>();
}

// An unreadable text or a JSON null counts as an empty object.
base::Json ParseOrEmpty(std::string_view text) {
    auto parsed = base::Json::TryParse(text);
    if (!parsed || parsed->IsNull()) {
        return base::Json::Object();
    }
    return std::move(*parsed);
}

void CheckConfigLocal() {
    ConfigState& state = State();
    if (state.configLocal) {
        return;
    }
    const engine::Assets* assets = Device::Assets();
    const auto text = assets != nullptr ? assets->ReadText(Config::LOCAL_DOCUMENT) : std::nullopt;
    if (!text || text->empty()) {
        return;  // tried again at the next lookup
    }
    // A text that does not parse is stored as an empty object, so unlike a missing one it is not
    // read again.
    state.configLocal = ParseOrEmpty(*text);
    if (Constants::VERBOSE()) {
        base::Log::Info("--- Config local: " + state.configLocal->Dump());
    }
}

// Walks a document member by member (names are case-sensitive); null when any is missing.
const base::Json* Walk(const std::optional<base::Json>& document, const std::vector<std::string>& segments) {
    if (!document || document->IsNull() || document->Size() == 0) {
        return nullptr;
    }
    const base::Json* node = &*document;
    for (const std::string& segment : segments) {
        node = node->Find(segment);
        if (node == nullptr) {
            return nullptr;
        }
    }
    return node;
}

// The remote node when there is one that is not null, else the built-in one. The layer is chosen before the
// kind is looked at, so a remote node of the wrong kind gives the getter's default.
const base::Json* GetJsonNode(std::string_view path) {
    if (path.empty()) {
        return nullptr;
    }
    const auto segments = base::Split(path, '/');
    // The layer is chosen for each path, not for the whole document. With a remote {"Lives":
    // {"maxLives": 5}}, "Lives/maxLives" is 5, while "Lives/minutesToRecover" still comes from the
    // built-in document.
    if (const base::Json* remote = Walk(State().configRemote, segments); remote != nullptr && !remote->IsNull()) {
        // This points into the stored document and holds only until UpdateConfigRemote replaces
        // it, so the getters copy the value out at once.
        return remote;
    }
    CheckConfigLocal();
    return Walk(State().configLocal, segments);
}

int PositiveOr(int value, int fallback) {
    return value > 0 ? value : fallback;
}

}  // namespace

void Config::UpdateConfigRemote(std::string_view jsonRemote) {
    // An empty text leaves the earlier remote configuration in place, while an unreadable one
    // replaces it by an empty object. HasRemoteConfig is then true, although lookups go to the
    // built-in document.
    if (jsonRemote.empty()) {
        return;
    }
    State().configRemote = ParseOrEmpty(jsonRemote);
    if (Constants::VERBOSE()) {
        base::Log::Info("--- Config remote: " + State().configRemote->Dump());
    }
}

bool Config::HasRemoteConfig() {
    return State().configRemote.has_value();
}

const base::Json* Config::configRemote() {
    const auto& remote = State().configRemote;
    return remote ? &*remote : nullptr;
}

std::string Config::SafeGetString(std::string_view path, std::string_view defaultValue) {
    const base::Json* node = GetJsonNode(path);
    return node != nullptr && node->IsString() ? node->AsString() : std::string(defaultValue);
}

namespace {

// Remote numbers may lie outside the int range: they end at its bounds rather than wrapping.
int ClampToInt(std::int64_t number) {
    // The clamp works in 64 bits, before the cast: 3000000000 ends at 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ClampToInt(double number, int whenNaN) {
    // std::clamp would hand a NaN back unchanged, and casting that to int is undefined, so it is
    // caught first.
    if (std::isnan(number)) {
        return whenNaN;
    }
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    return static_cast<int>(
        std::clamp<double>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int Config::SafeGetInt(std::string_view path, int defaultValue) {
    const base::Json* node = GetJsonNode(path);
    if (node == nullptr || !node->IsNumber()) {
        return defaultValue;
    }
    return node->IsInteger() ? ClampToInt(node->AsInt64()) : ClampToInt(node->AsDouble(), defaultValue);
}

float Config::SafeGetFloat(std::string_view path, float defaultValue) {
    const base::Json* node = GetJsonNode(path);
    return node != nullptr && node->IsNumber() ? static_cast<float>(node->AsDouble()) : defaultValue;
}

bool Config::SafeGetBool(std::string_view path, bool defaultValue) {
    const base::Json* node = GetJsonNode(path);
    return node != nullptr && node->IsBool() ? node->AsBool() : defaultValue;
}

int Config::TicketsMaxAmount() {
    // The inner default covers a missing value and PositiveOr a bad one, so a configured 0 or -3
    // also gives 2.
    return PositiveOr(SafeGetInt("Lives/maxLives", DEFAULT_MAX_TICKETS), DEFAULT_MAX_TICKETS);
}

int Config::TicketsMinutesToRecover() {
    // Ticket recovery divides by it, so nothing below one minute is taken.
    return PositiveOr(SafeGetInt("Lives/minutesToRecover", DEFAULT_MINUTES_TO_RECOVER), DEFAULT_MINUTES_TO_RECOVER);
}

int Config::RestartVolumeCost() {
    // Not passed through PositiveOr, so a configured 0 is returned as it stands.
    return SafeGetInt("Misc/restartVolumeCost", 1);
}

int Config::RestartEpisodeCost() {
    return SafeGetInt("Misc/restartEpisodeCost", 1);
}

int Config::GetDailyQuestRefreshHours() {
    return SafeGetInt("Game/dailyRefreshHours", 24);
}

int Config::GetRemainderNotificationMins() {
    // The default of 1440 minutes is one day.
    return SafeGetInt("Game/remainderNotificationMins", 1440);
}

int Config::PremiumOptionPrice(std::span<const std::string> tiers) {
    // An empty list reads the same setting as the default tier at the end, but falls back to 10
    // instead of 17.
    if (tiers.empty()) {
        return SafeGetInt("Narrative/gemsPremiumChoice", 10);
    }
    struct Tier {
        std::string_view letter;
        std::string_view path;
        int price;
    };
    static constexpr Tier TIERS[] = {
        {Constants::PREMIUM_EXPENSIVEST, "Narrative/gemsPremiumChoiceA", 25},
        {Constants::PREMIUM_EXPENSIVE_PLUS, "Narrative/gemsPremiumChoiceB", 20},
        {Constants::PREMIUM_EXPENSIVE, "Narrative/gemsPremiumChoiceC", 29},
        {Constants::PREMIUM_CHEAP, "Narrative/gemsPremiumChoiceE", 10},
    };
    for (const Tier& tier : TIERS) {
        // Only the first tier counts. For PREMIUM_CHEAP the setting "Narrative/gemsPremiumChoiceE"
        // is read, and 10 is the price when it is missing or not a number.
        if (tiers.front() == tier.letter) {
            return SafeGetInt(tier.path, tier.price);
        }
    }
    // The default tier "D" and any other letter.
    return SafeGetInt("Narrative/gemsPremiumChoice", 17);
}

bool Config::AdsEnabled() {
    return SafeGetBool("Ads/enabled", true);
}

int Config::RateUsFirstTime() {
    return SafeGetInt("Misc/rateUsFirstTime", 2);
}

int Config::RateUsNextTimesIncrement() {
    return SafeGetInt("Misc/rateUsNextTimesIncrement", 6);
}

int Config::MinutesBetweenInboxFetch() {
    return SafeGetInt("Misc/minutesBetweenInboxFetch", 60);
}

int Config::ShareAppLevelAppear() {
    return SafeGetInt("Misc/shareapplevelappear", 23);
}

std::string Config::GetShareAppLink() {
    // The link from the project environment serves as the default, and an empty text when that has
    // none either.
    return SafeGetString("Misc/shareAppLink", Project::Environment().Variables[SHARE_LINK_SETTING].value_or(""));
}

int Config::GetGameUpdateGems() {
    return SafeGetInt("Misc/gameUpdateRewardGems", 250);
}

std::vector<GameItem> Config::GetShareAppReward() {
    const std::string text = SafeGetString("Misc/shareAppRewardJSON", DEFAULT_SHARE_REWARD);
    // The setting is a string that itself holds JSON. When it does not read as a list of items,
    // the reward is the fixed amount of gems below.
    if (auto items = GameItem::ListFromJson(text)) {
        return std::move(*items);
    }
    return {GameItem(GameItemType::gems, DEFAULT_SHARE_REWARD_GEMS)};
}

std::vector<GameItem> Config::GetGameUpdateGemsAsReward() {
    return {GameItem(GameItemType::gems, GetGameUpdateGems())};
}

std::string Config::DefaultBook() {
    engine::Preferences* preferences = Device::Preferences();
    if (preferences != nullptr) {
        std::string stored = preferences->GetString(Constants::PREFS_DEFAULT_BOOK);
        // A stored book ends the search, so a later configuration cannot change a choice already
        // made.
        if (!stored.empty()) {
            return stored;
        }
    }
    if (std::optional<std::string> chosen = FirstLaunchDefaultBook()) {
        if (preferences != nullptr) {
            preferences->SetString(Constants::PREFS_DEFAULT_BOOK, *chosen);
        }
        // The game needs no null test here, because FirstLaunchDefaultBook names a book only when
        // there is a game.
        App::GetGame()->SetBookLast(*chosen);
        base::Log::Info("--- Config DefaultBook: " + *chosen);
        return std::move(*chosen);
    }
    if (preferences != nullptr) {
        // Storing the fallback settles the choice as well: later calls find it above and no longer
        // read "Misc/defaultBook".
        preferences->SetString(Constants::PREFS_DEFAULT_BOOK, Constants::SEASON_6);
    }
    return std::string(Constants::SEASON_6);
}

// On the very first launch the configuration may name another first book, when the catalogue has it.
std::optional<std::string> Config::FirstLaunchDefaultBook() {
    Game* game = App::GetGame();
    const LibraryData* library = App::Library();
    // The null test on game has to stay ahead of the two calls made on it. One game played, or a
    // landmark at the limit, is enough to rule out a first launch.
    if (!U::SceneIs(Constants::SCENE_LAUNCH) || game == nullptr || game->GamesPlayed() > 0 ||
        game->FTUE_Landmark() >= FIRST_BOOK_LANDMARK_LIMIT) {
        return std::nullopt;
    }
    std::string key = SafeGetString("Misc/defaultBook", Constants::SEASON_6);
    // Even the default SEASON_6 must be in the catalogue. If the catalogue is not ready, nothing
    // is returned, and DefaultBook then stores SEASON_6 without touching the game's last book.
    if (key.empty() || library == nullptr || !library->Initialized() || library->GetFileInfo() == nullptr ||
        library->GetBook(std::string_view(key)) == nullptr) {
        return std::nullopt;
    }
    return key;
}

}  // namespace core
