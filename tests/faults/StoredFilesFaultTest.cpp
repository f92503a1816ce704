// The player's stored files, each damaged in the ways a disk or a kill can damage it: cut short at a few points,
// emptied, filled with random bytes, enciphered but no JSON, JSON of the wrong shape. Every case launches the game
// over the damage, and the game comes to a screen the player can play from, having logged what it found and set the
// unreadable file aside where it keeps one, so that nothing of the player's is written over.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/Files.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/inbox/Inbox.h"
#include "economy/store/ShopConfig.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/vars/NarrativeVars.h"
#include "tests/faults/FaultJourney.h"
#include "tests/support/StoryTaps.h"

namespace faults::testing {
namespace {

struct Case {
    std::string_view file;
    Damage damage;
    // A line the game logs for it; none when it reads the file quietly (as a default, or anew).
    std::string_view logged;
    // Where the unreadable file is moved; none when the game keeps no copy of it.
    std::string_view setAside;
    // Reads the file in the running game where the launch itself does not.
    std::function<void()> read;
    // What else the game must show for it.
    std::function<void()> check;
    // A file removed before the launch: the one that would be read in place of the damaged one.
    std::string_view removed = {};
};

constexpr std::string_view BOOK = "sunvara_6";
const Damage HALF = Truncated("cut in half", 0.5);
const Damage MOST = Truncated("cut at nine tenths", 0.9);
const Damage SEVEN = TruncatedTo("cut to seven bytes", 7);
const Damage NOT_JSON = EncipheredHolding("enciphered, no JSON", "{\"status\": {\"gems\": \"3");
// A profile whose values are of the wrong types: the games played as text, the last book as a list, a name as a number
// and the progress as a list.
constexpr std::string_view WRONG_TYPES = R"({"status": {"gems": 35, "gamesplayed": "2", "lastbook": ["sunvara_6"]},
                                             "library": {"sunvara_6": {"name": 7}}, "progress": []})";

void ReadPending() {
    ASSERT_NE(core::ShopConfig::Instance(), nullptr);
    EXPECT_EQ(core::ShopConfig::Instance()->FindInPending("gems_1"), nullptr);
}

void ReadDailyPrizes() {
    ASSERT_NE(core::DailyPrizes::Instance(), nullptr);
    core::DailyPrizes::Instance()->CanBeClaimed();
}

// An unreadable calendar gives way to a new one from the built-in calendar, its first prize due tomorrow.
void ANewCalendar() {
    const auto& calendar = core::DailyPrizes::Instance()->Calendar();
    ASSERT_TRUE(calendar.has_value()) << "no calendar replaced the unreadable one";
    EXPECT_EQ(calendar->daysClaimed, 0);
    EXPECT_EQ(calendar->lastClaimTS, core::DailyPrizes::Today());
    EXPECT_FALSE(calendar->days.empty());
    EXPECT_FALSE(core::DailyPrizes::Instance()->CanBeClaimed());
}

// An unreadable inbox gives way to an empty one.
void AnEmptyInbox() {
    ASSERT_NE(core::Inbox::Instance(), nullptr);
    EXPECT_TRUE(core::Inbox::Instance()->GetData().empty());
}

class StoredFilesFault : public FaultJourney {
protected:
    void Play(const std::vector<Case>& cases, const std::function<void()>& atHome = {}) {
        KeepAPlayerAtHome(atHome);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.file) + ", " + std::string(test.damage.name));
            RestoreThePlayer();
            if (!test.removed.empty()) {
                std::filesystem::remove(File(test.removed));
            }
            DamageFile(test.file, test.damage);
            ASSERT_TRUE(LaunchToAPlayableScreen()) << "at " << Scene() << "\n" << LoggedLines();
            if (test.read) {
                test.read();
            }
            if (!test.logged.empty()) {
                EXPECT_TRUE(Logged(test.logged)) << test.logged << " is not among\n" << LoggedLines();
            }
            if (!test.setAside.empty()) {
                EXPECT_EQ(base::ReadFile(File(test.setAside)), Damaged())
                    << "the damaged file is not kept as " << test.setAside;
            }
            if (test.check) {
                test.check();
            }
            Quit();
        }
    }
};

TEST_F(StoredFilesFault, AnUnreadableProfileIsSetAsideAndTheGameStartsFromTheDefaultOne) {
    const auto readable = [this] {
        EXPECT_TRUE(DiskProfile(DEVICE).IsObject()) << "no readable profile was saved anew";
    };
    const std::string file = "Data/" + std::string(core::Game::SAVE_FILE);
    const std::string aside = "Data/" + std::string(core::Game::UNREADABLE_SAVE_FILE);
    constexpr std::string_view UNREADABLE = "Savegame is empty";
    Play({
        {file, HALF, UNREADABLE, aside, {}, readable},
        {file, MOST, UNREADABLE, aside, {}, readable},
        {file, SEVEN, UNREADABLE, aside, {}, readable},
        {file, RandomBytes(), UNREADABLE, aside, {}, readable},
        {file, NOT_JSON, UNREADABLE, aside, {}, readable},
        {file, EncipheredHolding("enciphered, a list", "[1, 2, 3]"), UNREADABLE, aside, {}, readable},
        // Nothing to keep: the built-in profile stands in for a missing or empty one.
        {file, Emptied(), {}, {}, {}, readable},
        // Values of the wrong type read as their defaults, with the error; the rest of the profile stands.
        {file,
         EncipheredHolding("values of the wrong types", std::string(WRONG_TYPES)),
         "Error Casting Key:gems",
         {},
         {},
         [&] {
             readable();
             // The two games played stand, and the launch counts itself.
             EXPECT_EQ(core::App::GetGame()->GamesPlayed(), 3) << "the readable values were not kept";
         }},
    });
}

TEST_F(StoredFilesFault, UnreadableStoryVariablesAreSetAsideAndAnEmptyStoreSavedInTheirPlace) {
    const auto emptyStore = [this] {
        const base::Json vars = DiskStoryVars(DEVICE);
        ASSERT_TRUE(vars.IsObject()) << "no readable store was saved";
        EXPECT_EQ(vars.GetString("gameVersion"), "gameVersionTBD");
    };
    const std::string file = "Data/" + std::string(core::NarrativeVars::VARS_ENCRYPTED_FILE);
    const std::string aside = "Data/" + std::string(core::NarrativeVars::UNREADABLE_FILE);
    constexpr std::string_view UNREADABLE = "Invalid VARS file....\nReset values";
    Play({
        {file, HALF, UNREADABLE, aside, {}, emptyStore},
        {file, SEVEN, UNREADABLE, aside, {}, emptyStore},
        {file, Emptied(), UNREADABLE, aside, {}, emptyStore},
        {file, RandomBytes(), UNREADABLE, aside, {}, emptyStore},
        {file, NOT_JSON, UNREADABLE, aside, {}, emptyStore},
        // The store's members are read strictly: one of the wrong type makes the file unreadable, and it is kept.
        {file,
         EncipheredHolding("members of the wrong types",
                           R"({"gameVersion": 4, "seasons": {"06": {"episodes": {"001": {"var": {"$met": 1}}}},
                               "07": [1]}, "globals": []})"),
         UNREADABLE,
         aside,
         {},
         emptyStore},
    });
}

// An earlier version kept the profile and the story variables in plain JSON; without the enciphered file the game
// reads the plain one, and a damaged one gives what a damaged enciphered file gives.
TEST_F(StoredFilesFault, AnEarlierVersionsPlainProfileAndStoryVariablesReadLikeTheEncipheredOnes) {
    const std::string profile = "Data/" + std::string(core::Game::LEGACY_SAVE_FILE);
    const std::string enciphered = "Data/" + std::string(core::Game::SAVE_FILE);
    const std::string profileAside = "Data/" + std::string(core::Game::UNREADABLE_SAVE_FILE);
    const std::string vars = "Data/" + std::string(core::NarrativeVars::VARS_FILE);
    const std::string varsEnciphered = "Data/" + std::string(core::NarrativeVars::VARS_ENCRYPTED_FILE);
    const auto savedEnciphered = [this] {
        EXPECT_TRUE(DiskProfile(DEVICE).IsObject()) << "no enciphered profile was saved";
    };
    const auto anEmptyStore = [this] {
        const base::Json stored = DiskStoryVars(DEVICE);
        ASSERT_TRUE(stored.IsObject()) << "no enciphered store was saved";
        EXPECT_EQ(stored.GetString("gameVersion"), "gameVersionTBD");
    };
    const Damage cutProfile = Holding("plain, cut short", R"({"status": {"gems": 35, "tickets": )");
    const Damage cutVars = Holding("plain, cut short", R"({"gameVersion": "1.0", "seasons": {"06": )");
    constexpr std::string_view PROFILE_UNREADABLE = "Savegame is empty";
    constexpr std::string_view VARS_UNREADABLE = "Invalid VARS file....\nReset values";
    Play({
        {profile, cutProfile, PROFILE_UNREADABLE, profileAside, {}, savedEnciphered, enciphered},
        {profile, RandomBytes(), PROFILE_UNREADABLE, profileAside, {}, savedEnciphered, enciphered},
        {profile, Holding("a plain list", "[1, 2]"), PROFILE_UNREADABLE, profileAside, {}, savedEnciphered, enciphered},
        // An empty plain profile is none: the built-in one stands in.
        {profile, Emptied(), {}, {}, {}, savedEnciphered, enciphered},
        // A plain profile that reads is the player's, values of the wrong type as their defaults.
        {profile,
         Holding("plain, values of the wrong types", std::string(WRONG_TYPES)),
         "Error Casting Key:gems",
         {},
         {},
         [&] {
             savedEnciphered();
             EXPECT_EQ(core::App::GetGame()->GamesPlayed(), 3) << "the plain profile was not read";
         },
         enciphered},
        // The plain store is never set aside: the game never writes it, and saves an empty enciphered one.
        {vars, cutVars, VARS_UNREADABLE, {}, {}, anEmptyStore, varsEnciphered},
        {vars, RandomBytes(), VARS_UNREADABLE, {}, {}, anEmptyStore, varsEnciphered},
        {vars,
         Holding("plain, members of the wrong types", R"({"gameVersion": 4, "seasons": [1]})"),
         VARS_UNREADABLE,
         {},
         {},
         anEmptyStore,
         varsEnciphered},
        // An empty plain store is none: the built-in one is read, and saved with the player's next choices.
        {vars, Emptied(), {}, {}, {}, {}, varsEnciphered},
    });
}

TEST_F(StoredFilesFault, TheInboxDailyPrizesAndPendingPurchasesReadAsEmptyWhenUnreadable) {
    const std::string inbox = "Data/" + std::string(core::Inbox::FILE_NAME);
    const std::string inboxAside = "Data/" + std::string(core::Inbox::UNREADABLE_FILE);
    const std::string prizes = "Data/" + std::string(core::DailyPrizes::FILE_NAME);
    const std::string pending = "Data/" + std::string(core::ShopConfig::PENDING_ENCRYPTED_FILE);
    const std::string pendingAside = "Data/" + std::string(core::ShopConfig::UNREADABLE_PENDING_FILE);
    // A file that does not decipher or read is set aside quietly; one that reads as no inbox says so first.
    constexpr std::string_view SET_ASIDE = "The unreadable inbox was moved to";
    // What takes an unreadable file's place is saved at once.
    const auto savedAnew = [this](const std::string& file) {
        const auto bytes = base::ReadFile(File(file));
        EXPECT_TRUE(bytes && !bytes->empty() && *bytes != Damaged()) << file << " was not saved anew";
    };
    const auto emptyInbox = [&] {
        AnEmptyInbox();
        savedAnew(inbox);
    };
    const auto newCalendar = [&] {
        ANewCalendar();
        savedAnew(prizes);
    };
    Play(
        {
            {inbox, HALF, SET_ASIDE, inboxAside, {}, emptyInbox},
            {inbox, RandomBytes(), SET_ASIDE, inboxAside, {}, emptyInbox},
            {inbox, NOT_JSON, SET_ASIDE, inboxAside, {}, emptyInbox},
            {inbox,
             EncipheredHolding("enciphered, a list", "[1, 2]"),
             "Invalid INBOX file....\nReset values",
             inboxAside,
             {},
             emptyInbox},
            {inbox, Emptied(), {}, {}, {}, emptyInbox},
            // A message field of the wrong type reads as its default; the message itself stays.
            {inbox,
             EncipheredHolding("a message with a text time stamp",
                               R"({"inbox": {"m1": {"category": "gift", "creationTS": "yesterday", "status": "new",
                               "text": {"en": "A gift"}, "rewards": [], "uid": "m1"}}})"),
             {},
             {},
             {},
             [] {
                 ASSERT_NE(core::Inbox::Instance(), nullptr);
                 const auto messages = core::Inbox::Instance()->GetData();
                 const auto message = std::find_if(messages.begin(), messages.end(),
                                                   [](const core::Inbox::InboxItem& item) { return item.uid == "m1"; });
                 ASSERT_NE(message, messages.end()) << "the message was lost";
                 EXPECT_EQ(message->creationTS, 0);
                 EXPECT_EQ(message->status, 0);
                 EXPECT_EQ(message->text.at("en"), "A gift");
             }},
            {prizes, HALF, "Daily prizes unreadable", {}, ReadDailyPrizes, newCalendar},
            {prizes, NOT_JSON, "Daily prizes unreadable", {}, ReadDailyPrizes, newCalendar},
            {prizes,
             EncipheredHolding("enciphered, a list", "[]"),
             "Daily prizes unreadable",
             {},
             ReadDailyPrizes,
             newCalendar},
            {prizes, Emptied(), {}, {}, ReadDailyPrizes, newCalendar},
            {pending, HALF, "Pending purchases unreadable", pendingAside, ReadPending, {}},
            {pending, RandomBytes(), "Pending purchases unreadable", pendingAside, ReadPending, {}},
            {pending,
             EncipheredHolding("enciphered, a list", "[]"),
             "Pending purchases unreadable",
             pendingAside,
             ReadPending,
             {}},
            // A record whose list is of the wrong type reads as no list: nothing in it to keep.
            {pending,
             EncipheredHolding("a list of the wrong type", R"({"pendingPurchases": 5})"),
             {},
             {},
             ReadPending,
             {}},
            {pending, Emptied(), {}, {}, ReadPending, {}},
        },
        // A purchase paid for and not yet granted, so that there is a file of pending purchases to damage.
        [] {
            core::ShopConfig& shop = *core::ShopConfig::Instance();
            shop.SetLastItemPurchased(shop.GetItemList().front());
        });
}

TEST_F(StoredFilesFault, TheDevicesOwnFilesAreReadAnewOrSetAside) {
    constexpr std::string_view PREFERENCES = "preferences.txt";
    constexpr std::string_view UNREADABLE_PREFERENCES = "are unreadable";
    const auto signedIn = [this] { EXPECT_FALSE(Uid(DEVICE).empty()) << "the game did not sign in anew"; };
    const auto bootRead = [this] {
        const auto boot = base::ReadFile(File("Data/boot_Android.json"));
        EXPECT_TRUE(boot && base::Json::TryParse(*boot)) << "the boot file's copy was not fetched anew";
    };
    const auto newId = [this](std::string_view file) {
        const auto id = base::ReadFile(File(file));
        ASSERT_TRUE(id.has_value()) << file;
        EXPECT_EQ(id->size(), 32U);
        EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos) << "the unreadable id is kept";
    };
    const auto valuesFetchedAnew = [this] {
        const auto values = base::ReadFile(File("remote-values.json"));
        const auto json = values ? base::Json::TryParse(*values) : std::nullopt;
        EXPECT_TRUE(json && json->IsObject() && json->Find("shop_config") != nullptr &&
                    json->Find("shop_config")->IsString())
            << "the remote values were not kept anew";
    };
    Play({
        {PREFERENCES, HALF, UNREADABLE_PREFERENCES, "preferences.txt.bad", {}, {}},
        {PREFERENCES, RandomBytes(), UNREADABLE_PREFERENCES, "preferences.txt.bad", {}, {}},
        {PREFERENCES, Emptied(), UNREADABLE_PREFERENCES, "preferences.txt.bad", {}, {}},
        // Well-formed lines whose values are of the wrong kind read as their defaults, the file is kept: the
        // notifications to schedule on a pause, a closet item seen, the music setting.
        {PREFERENCES,
         Holding("values of the wrong kinds",
                 "sunvara-preferences 1\n"
                 "s QORM2_PREFS_NOTIFICATIONS\t{\"items\": 5}\n"
                 "s ClosetSeen-sunvara_6-eveningwear.2\tyes\n"
                 "s QORM2_Sound_Music\tloud\n"),
         {},
         {},
         [this] {
             Run("pause");
             Run("wait 1");
             Run("resume");
         },
         [this] {
             EXPECT_FALSE(std::filesystem::exists(File("preferences.txt.bad")));
             EXPECT_TRUE(core::Game::Music());
         }},
        {"backend-session.json", HALF, {}, {}, {}, signedIn},
        {"backend-session.json", Holding("the wrong types", R"({"uid": 5, "token": []})"), {}, {}, {}, signedIn},
        {"device.id", RandomBytes(), {}, {}, {}, [&] { newId("device.id"); }},
        {"device.id", Emptied(), {}, {}, {}, [&] { newId("device.id"); }},
        {"analytics-instance.id", HALF, {}, {}, {}, [&] { newId("analytics-instance.id"); }},
        // A social sign-in that cannot be read is none: the player is signed in as a guest.
        {"social-session.json", RandomBytes(), {}, {}, {}, signedIn},
        {"remote-values.json", HALF, {}, {}, {}, valuesFetchedAnew},
        {"remote-values.json",
         Holding("the wrong types", R"({"banners": 5, "shop_config": ["x"]})"),
         {},
         {},
         {},
         valuesFetchedAnew},
        {"Data/boot_Android.json", RandomBytes(), {}, {}, {}, bootRead},
        {"store/unfinished_purchases.json",
         RandomBytes(),
         "unfinished purchases is unreadable",
         "store/unfinished_purchases.json.bad",
         {},
         {}},
    });
}

TEST_F(StoredFilesFault, TheTemporariesOfWritesAKillCutShortGoAtTheNextLaunchAndTheSavedFilesStay) {
    KeepAPlayerAtHome();
    RestoreThePlayer();
    // A kill in the middle of writing each kind of file: beside one that is there, and where none is yet.
    const std::string_view written[] = {"Data/savegame.dat",    "Data/vars.dat",
                                        "preferences.txt",      "remote-values.json",
                                        "Data/inbox.dat",       "store/unfinished_purchases.json",
                                        "Data/Autosave_x.json", "cache/packages/nx/0a1b.pkg"};
    std::vector<std::filesystem::path> strays;
    for (const std::string_view file : written) {
        std::filesystem::create_directories(File(file).parent_path());
        std::string temporary;
        const int descriptor = base::CreateTemporaryBeside(File(file), temporary);
        ASSERT_GE(descriptor, 0) << file;
        ASSERT_EQ(::write(descriptor, "half", 4), 4);
        ::close(descriptor);
        strays.emplace_back(temporary);
    }
    const base::Json profile = DiskProfile(DEVICE);
    ASSERT_TRUE(LaunchToAPlayableScreen()) << "at " << Scene() << "\n" << LoggedLines();
    EXPECT_EQ(Scene(), HOME);
    for (const auto& stray : strays) {
        EXPECT_FALSE(std::filesystem::exists(stray)) << stray.filename() << " is left";
    }
    // The launch went home: the player's own profile, not a new one.
    const auto name = [](const base::Json& kept) { return kept["library"][std::string(BOOK)].GetString("name"); };
    EXPECT_FALSE(name(profile).empty());
    EXPECT_EQ(name(DiskProfile(DEVICE)), name(profile));
    Quit();
}

TEST_F(StoredFilesFault, ADamagedAutosaveIsPassedOverAndTheEpisodeStartsAfresh) {
    const std::string file = "Data/Autosave_sunvara_6.json";
    const auto notReplayed = [] {
        ASSERT_NE(core::NarrativeCanvas::GetInstance(), nullptr);
        EXPECT_FALSE(core::NarrativeCanvas::GetInstance()->InReplay());
    };
    const auto openTheEpisode = [this] {
        base::Log::SetMinimumLevel(base::Log::Level::Info);
        journeys::testing::OpenEpisode(*session, BOOK, 1);
        Run("wait 1");
    };
    constexpr std::string_view NOT_JSON_FILE = "EXCEPTION IN JSON FILE 'Autosave_sunvara_6.json'!";
    Play({{file, HALF, NOT_JSON_FILE, {}, openTheEpisode, notReplayed},
          {file, RandomBytes(), NOT_JSON_FILE, {}, openTheEpisode, notReplayed},
          {file, Holding("a JSON list", "[1, 2]"), NOT_JSON_FILE, {}, openTheEpisode, notReplayed},
          {file, Emptied(), "PROGRESS FILE 'Autosave_sunvara_6.json' NOT FOUND!", {}, openTheEpisode, notReplayed},
          // The reader is lenient: members of the wrong kind read as their defaults, and a record of no episode
          // is discarded.
          {file,
           Holding("members of the wrong kinds", R"({"bookKey": 6, "episodeID": "one", "VM": {"a": 1}})"),
           {},
           {},
           openTheEpisode,
           notReplayed}},
         // A player who made the first choice of an episode and left it there.
         [this, &file] {
             journeys::testing::OpenEpisode(*session, BOOK, 1);
             ChooseOnce();
             ASSERT_TRUE(std::filesystem::exists(File(file)));
         });
}

}  // namespace
}  // namespace faults::testing
