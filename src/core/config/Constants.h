// The fixed names the whole game shares (scenes, book keys, stored-preference keys, ad placements, premium
// tiers), and the few values that are settings read at run time: the verbose switch, the file cipher's pass
// phrase and the legal pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core::Constants {

// Scenes and templates.
inline constexpr std::string_view SCENE_LAUNCH = "1_Launch";
inline constexpr std::string_view SCENE_LIBRARY = "2_MyLibrary";
inline constexpr int SCENE_MY_LIBRARY_BUILD_INDEX = 1;
inline constexpr std::string_view SCENE_NARRATIVE = "6_Narrative";
inline constexpr std::string_view CLOSET_PREFAB = "Closet";
inline constexpr std::string_view CREATION_PREFAB = "CharacterCreation";

// Book keys.
inline constexpr std::string_view SEASON_4 = "sunvara_4";
inline constexpr std::string_view SEASON_5 = "sunvara_5";
inline constexpr std::string_view SEASON_6 = "sunvara_6";
inline constexpr std::string_view SEASON_7 = "sunvara_7";
inline constexpr std::string_view SEASON_99 = "sunvara_99";
inline constexpr std::string_view SEASON_TEMPLATE = "sunvara_";

// Couple states of a cast member.
inline constexpr std::string_view MAROVAN_OUT = "OUT";
inline constexpr std::string_view MAROVAN_SINGLE = "NONE";
inline constexpr std::string_view MAROVAN_PLAYER = "PLAYER";

// Premium choice tiers.
inline constexpr std::string_view PREMIUM_EXPENSIVEST = "A";
inline constexpr std::string_view PREMIUM_EXPENSIVE_PLUS = "B";
inline constexpr std::string_view PREMIUM_EXPENSIVE = "C";
inline constexpr std::string_view PREMIUM_DEFAULT = "D";
inline constexpr std::string_view PREMIUM_CHEAP = "E";

// Ad placements.
inline constexpr std::string_view AD_PLACEMENT_END_NARRATIVE = "endNarrative";
inline constexpr std::string_view AD_PLACEMENT_HOME_REWARDED_ADS = "home_rewarded_ad";
inline constexpr std::string_view AD_PLACEMENT_SCENE_CHANGE = "scene_change";
inline constexpr std::string_view AD_PLACEMENT_SPIN_WHEEL = "spinning_wheel";
inline constexpr std::string_view AD_PLACEMENT_DEBUG = "debug";

// Seconds between two daily prizes.
inline constexpr int DAILYPRIZE_TIME = 86400;
// The version written into an episode's autosave.
inline constexpr std::string_view RUNTIME_VERSION = "4";
inline constexpr std::string_view PATH_QUEST_ICONS = "icons/quests/";

// The process environment variable that may name the deployment.
inline constexpr std::string_view DEPLOYMENT_ID = "DEPLOYMENT_ID";
// The process environment variable that overrides the build profile's pass phrase.
inline constexpr std::string_view PASS_PHRASE_VARIABLE = "SUNVARA_PASS_PHRASE";
// The project-environment variables of the pass phrase and the legal pages.
inline constexpr std::string_view PASS_PHRASE_SETTING = "cipher/passPhrase";
inline constexpr std::string_view URL_TC_SETTING = "url/terms";
inline constexpr std::string_view URL_PRIVACY_SETTING = "url/privacy";

// How the story player takes a newer story script from the testers' storage: not at all, after asking, or at once.
// The testers' panel stores the chosen mode under PREFS_NARRATIVE_IMPORTER.
enum class NarrativeImporter { disabled = 0, question = 1, auto_download = 2 };

// Stored-preference keys.
inline constexpr std::string_view PREFS_FIRST_OPEN_TIME = "QORM2_first_open_time";
inline constexpr std::string_view PREFS_TICKETS = "QORM2_Lives";
inline constexpr std::string_view PREFS_TICKETS_SPEND_ORIGIN = "QORM2_LivesSpendOrigin";
inline constexpr std::string_view PREFS_MUSIC = "QORM2_Sound_Music";
inline constexpr std::string_view PREFS_FX = "QORM2_Sound_FX";
inline constexpr std::string_view PREFS_NOTIFICATIONS = "QORM2_Notifications";
inline constexpr std::string_view PREFS_RATE_US_SEEN = "QORM2_Rate_Us_Popup_Seen";
inline constexpr std::string_view PREFS_RATE_US_TIMES_SHOWN = "QORM2_Rate_us_Times_Shown";
inline constexpr std::string_view PREFS_SPECIAL_OFFER_POPUP_SEEN = "QORM2_SpecialOffers_Popup_Seen";
inline constexpr std::string_view PREFS_SPECIAL_OFFERS_PURCHASED = "QORM2_SpecialOffers_Purchased";
inline constexpr std::string_view PREFS_SPECIAL_OFFERS_SELECTED = "QORM2_SpecialOffers_Selected";
inline constexpr std::string_view PREFS_SPECIAL_OFFERS_CURRENT = "QORM2_SpecialOffers_Current";
inline constexpr std::string_view PREFS_SPECIAL_OFFER_END = "QORM2_SpecialOffer_End";
inline constexpr std::string_view PREFS_OFFERS_PURCHASED = "QORM2_Offers_Purchased";
inline constexpr std::string_view PREFS_LIMITED_OFFER_POPUP_SEEN = "QORM2_Limited_Offer_Popup_Seen";
inline constexpr std::string_view PREFS_NEXT_SPIN_AUTO_POPUP = "QORM2_Next_Spin_Auto_Popup";
inline constexpr std::string_view PREFS_APPLE_LINKED = "QORM2_Apple_Linked";
inline constexpr std::string_view PREFS_GP_SIGNED = "QORM2_GP_Signed";
inline constexpr std::string_view PREFS_LOCAL_NOTIFICATIONS = "QORM2_PREFS_NOTIFICATIONS";
inline constexpr std::string_view PREFS_STARS_TUTORIAL_SHOWN = "QORM2_Stars_Tutorial_Shown";
inline constexpr std::string_view PREFS_IAP_PURCHASED = "QORM2_IAP_Purchased";
inline constexpr std::string_view PREFS_DEFAULT_BOOK = "QORM2_Default_Book";
inline constexpr std::string_view PREFS_SEEN_EPISODES_COUNT = "QORM2_Seen_Episodes_Count";
inline constexpr std::string_view PREFS_LAST_PLAYED_BOOK = "QORM2_Last_Played_Book";
inline constexpr std::string_view PREFS_LAST_AD_TIME = "QORM2_Last_Ad_Time";
inline constexpr std::string_view PREFS_LAST_GEM_SPENT = "QORM2_Last_Gem_Spent";
inline constexpr std::string_view PREFS_NARRATIVE_IMPORTER = "SV_Narrative_Importer";
inline constexpr std::string_view PREFS_TC_ACCEPTED = "TC_ACCEPTED";
inline constexpr std::string_view PREFS_TRANSPARENCY_ACCEPTED = "TC_TRANSPARENCY_ACCEPTED";
inline constexpr std::string_view PREFS_TC_OPT_OUT_EMAIL = "TC_OPTION_EMAIL";
inline constexpr std::string_view PREFS_TC_OPT_OUT_ADS = "TC_OPTION_ADS";
inline constexpr std::string_view PREFS_TC_OPT_OUT_DATA = "TC_OPTION_DATA";
inline constexpr std::string_view PREFS_TC_OPT_OUT_DATA_POPUP = "TC_OPTION_DATA_POPUP";
inline constexpr std::string_view PREFS_TC_OPT_OUT_SELLINFO = "TC_OPTION_SELLINFO";

// A book key's number: the piece between its first and second "_" read as a whole number ("sunvara_4_x" is 4), or
// -1 when there is none. The catalogue's books and the current book both answer with it.
int BookId(std::string_view key);

// True when the chosen deployment's LOG_LEVEL is "VERBOSE"; gates the "--- " trace lines.
bool VERBOSE();
// Logs the trace line when VERBOSE() holds. A line that costs to make (a whole document) is made behind VERBOSE()
// instead.
void LogVerbose(std::string_view line);

// The file cipher's pass phrase: SUNVARA_PASS_PHRASE when set, else the build profile's value. It must be 32
// letters and digits and stay the same across builds, or earlier saves cannot be read. It is never logged.
// Nothing, with the error logged, when it is missing or malformed: no file is enciphered with such a phrase.
std::optional<std::string> PASS_PHRASE();

// The terms-of-service and privacy pages; empty when the build profile has none.
std::string URL_TC();
std::string URL_PRIVACY();

}  // namespace core::Constants
