// The profile's plain values (progress, status, prefs) and the device settings kept in stored preferences.
#include <charconv>
#include <exception>

#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/host/Preferences.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

// Settings: 0 or absent is on, anything else off; the setters write 0 and -1.
constexpr int SETTING_ON = 0;
constexpr int SETTING_OFF = -1;

// With no preferences available the setting counts as on, the same as for a key never written.
bool ReadSetting(std::string_view key) {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences == nullptr || preferences->GetInt(key, SETTING_ON) == SETTING_ON;
}

// The value is written before the event is raised, so a listener that reads the setting again sees
// the new state. The event is raised even when the value is unchanged or there are no preferences
// to write to.
void WriteSetting(std::string_view key, bool on, engine::Event<bool>& changed) {
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(key, on ? SETTING_ON : SETTING_OFF);
    }
    changed.Raise(on);
}

// Makes a stored value of blanks read as empty for the two spin times below.
std::string Trimmed(const std::string& text) {
    return std::string(base::Trim(text));
}

}  // namespace

std::string Game::Timestamp() {
    return GetString("timestamp", &progress());
}
// Takes any text as it is. Whether it is a number is found out only when TimestampLong reads it.
void Game::SetTimestamp(std::string_view value) {
    SetString("timestamp", value, &progress(), "/progress/timestamp");
}
std::string Game::Summary() {
    return GetString("summary", &progress());
}
void Game::SetSummary(std::string_view value) {
    SetString("summary", value, &progress(), "/progress/summary");
}
int Game::Level() {
    return GetInt("level", &progress(), 0);
}

// Returns 0 both for an absent stamp, silently, and for unreadable text, which is logged and
// reported, so callers cannot tell the two apart by the result. A readable value is passed on
// without the range limit that the ticket times get, so sums on it need care.
std::int64_t Game::TimestampLong() {
    const std::string text = Timestamp();
    if (text.empty()) {
        return 0;
    }
    if (const auto value = base::ParseWholeNumber<std::int64_t>(text)) {
        return *value;
    }
    const std::string error = "Error parsing Timestamp " + text + ": not a whole number of seconds";
    base::Log::Error(error);
    Analytics::Send_Error(error);
    return 0;
}

// CheckForInitialValues treats a profile with a count of 0 or 1 as new, so raising the count too
// early would cost the player the starting balances.
int Game::GamesPlayed() {
    return GetInt("gamesplayed", &status(), 0);
}
void Game::SetGamesPlayed(int value) {
    SetInt("gamesplayed", value, &status(), "/status/gamesplayed");
}
// A landmark below 7 is the other condition for the starting balances. An absent one reads as 0,
// the very beginning.
int Game::FTUE_Landmark() {
    return GetInt("ftue_landmark", &status(), 0);
}
void Game::SetFTUE_Landmark(int value) {
    SetInt("ftue_landmark", value, &status(), "/status/ftue_landmark");
}
int Game::FTUE_Restart() {
    return GetInt("ftue_restart", &status(), 0);
}
void Game::SetFTUE_Restart(int value) {
    SetInt("FTUE_Restart", value, &status(), "/status/FTUE_Restart");
}
std::string Game::test_ab() {
    return GetString("test_ab", &status());
}
void Game::Settest_ab(std::string_view value) {
    SetString("test_ab", value, &status(), "/status/test_ab");
}
std::string Game::CreationTS() {
    return GetString("creationts", &status());
}
// 0 means the reward has not been taken. Any other value makes canShowSharedAppReward answer
// false.
int Game::sharedAppReward() {
    return GetInt("share_reward", &status(), 0);
}
void Game::SetsharedAppReward(int value) {
    SetInt("share_reward", value, &status(), "/status/share_reward");
}
int Game::gameVersion() {
    return GetInt("game_version", &status(), 0);
}
void Game::SetgameVersion(int value) {
    SetInt("game_version", value, &status(), "/status/game_version");
}
std::string Game::SeasonalGifts() {
    return GetString("seasonalgifts", &status());
}
void Game::SetSeasonalGifts(std::string_view value) {
    SetString("seasonalgifts", value, &status(), "/status/seasonalGifts");
}
// Empty when no time is stored; the text is not checked for being a time.
std::string Game::FreeSpinNext() {
    return Trimmed(GetString("freespinnext", &status()));
}
void Game::SetFreeSpinNext(std::string_view value) {
    SetString("freespinnext", value, &status(), "/status/freespinnext");
}
std::string Game::AdSpinNext() {
    return Trimmed(GetString("adspinnext", &status()));
}
void Game::SetAdSpinNext(std::string_view value) {
    SetString("adspinnext", value, &status(), "/status/adspinnext");
}
int Game::AdSpinCurrent() {
    return GetInt("adspincurrent", &status(), 0);
}
// Overwrites the count as given; it neither adds to it nor touches the time of the next spin.
void Game::SetAdSpinCurrent(int value) {
    SetInt("adspincurrent", value, &status(), "/status/adspincurrent");
}
std::string Game::Pref_RewardedAdNext() {
    return GetString("rewardedadnext", &prefs());
}
void Game::SetPref_RewardedAdNext(std::string_view value) {
    SetString("rewardedadnext", value, &prefs(), "/prefs/rewardedadnext");
}
// The day and the counter are separate entries. Storing a new day does not reset the counter, so a
// caller that counts per day has to set both.
int Game::Pref_AdDayOfYear() {
    return GetInt("addayofyear", &prefs(), 0);
}
void Game::SetPref_AdDayOfYear(int value) {
    SetInt("addayofyear", value, &prefs(), "/prefs/addayofyear");
}
int Game::Pref_AdCounter() {
    return GetInt("adcounter", &prefs(), 0);
}
void Game::SetPref_AdCounter(int value) {
    SetInt("adcounter", value, &prefs(), "/prefs/adcounter");
}

// The level limit is inclusive: with a limit of 3, a player at level 3 with no reward taken sees
// the offer and one at level 2 does not.
bool Game::canShowSharedAppReward() {
    return Level() >= Config::ShareAppLevelAppear() && sharedAppReward() == 0;
}

// Music, effects and notifications are kept in the device's preferences and not in the profile's
// nodes, so their setters make no profile save.
bool Game::Music() {
    return ReadSetting(Constants::PREFS_MUSIC);
}
void Game::SetMusic(bool on) {
    WriteSetting(Constants::PREFS_MUSIC, on, OnMusicChange());
}
bool Game::Fx() {
    return ReadSetting(Constants::PREFS_FX);
}
void Game::SetFx(bool on) {
    WriteSetting(Constants::PREFS_FX, on, OnFxChange());
}
bool Game::Notifications() {
    return ReadSetting(Constants::PREFS_NOTIFICATIONS);
}
void Game::SetNotifications(bool on) {
    WriteSetting(Constants::PREFS_NOTIFICATIONS, on, OnNotificationsChange());
}
// Goes through StoredPrefsEx and not ReadSetting, where an absent key means on and would make a
// popup never shown count as seen. No event is raised when it changes.
bool Game::RateUsPopupSeen() {
    return StoredPrefsEx::Get(Constants::PREFS_RATE_US_SEEN);
}
void Game::SetRateUsPopupSeen(bool seen) {
    StoredPrefsEx::Set(Constants::PREFS_RATE_US_SEEN, seen);
}

}  // namespace core
