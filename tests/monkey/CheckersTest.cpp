#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tools/monkey/Monkey.h"

namespace monkey {
namespace {

base::Json Profile(std::string_view text) {
    return base::Json::Parse(text);
}

// A profile saved after its first launch's gems were given: the one each case below changes.
constexpr std::string_view SAVED = R"({
    "progress": {"timestamp": "1767225600"},
    "status": {"gems": "35", "tickets": "2", "gamesplayed": "3", "payer": "1"},
    "prefs": {"initialgems": "1"},
    "library": {"sunvara_6": {"episode": "4", "closet_unlocks": {"hair": {"h2": "1"}},
                              "purchased_options": {"1": {"3": {"dress": "1"}}}}}
})";

TEST(MonkeyCheckers, ALaunchMayAddButNeverTakeWhatWasSaved) {
    struct Case {
        std::string_view what;
        std::function<void(base::Json& profile)> change;  // what the later launch saved differently
        bool lost;
    };
    const auto book = [](base::Json& profile) -> base::Json& { return profile["library"]["sunvara_6"]; };
    const Case cases[] = {
        {"the same", [](base::Json&) {}, false},
        {"more gems, a later save, a new unlock",
         [&book](base::Json& profile) {
             profile["progress"].Set("timestamp", "1767229200");
             profile["status"].Set("gems", "60").Set("gamesplayed", "4");
             book(profile)["closet_unlocks"]["hair"].Set("h3", "1");
         },
         false},
        {"an older save", [](base::Json& profile) { profile["progress"].Set("timestamp", "1767220000"); }, true},
        {"fewer gems", [](base::Json& profile) { profile["status"].Set("gems", "20"); }, true},
        {"the payer mark gone", [](base::Json& profile) { profile["status"].Set("payer", "0"); }, true},
        {"an episode back", [&book](base::Json& profile) { book(profile).Set("episode", "3"); }, true},
        {"an unlock gone", [&book](base::Json& profile) { book(profile)["closet_unlocks"]["hair"].Erase("h2"); }, true},
        {"a bought option gone", [&book](base::Json& profile) { book(profile).Erase("purchased_options"); }, true},
    };
    for (const Case& c : cases) {
        base::Json after = Profile(SAVED);
        c.change(after);
        EXPECT_EQ(LostFromProfile(Profile(SAVED), after).has_value(), c.lost) << c.what;
    }
    // Before the first launch's gems are given, the remote initial value may set them lower.
    EXPECT_FALSE(LostFromProfile(Profile(R"({"status": {"gems": "20"}})"), Profile(R"({"status": {"gems": "5"}})")));
}

TEST(MonkeyCheckers, TheBackendsCopyIsNeverAheadOfWhatTheDeviceSaved) {
    struct Case {
        std::string_view cloud;
        bool ahead;
    };
    // The device saved its 77th launch at this time stamp.
    constexpr std::string_view DEVICE = R"({"progress": {"timestamp": "1787131508"}, "status": {"gamesplayed": "77"}})";
    const Case cases[] = {
        {R"({"progress": {"timestamp": "1787131508"}, "status": {"gamesplayed": "77"}})", false},
        {R"({"progress": {"timestamp": "1787131000"}, "status": {"gamesplayed": "70"}})", false},
        // The next launch's count, uploaded with that save before the launch saved it.
        {R"({"progress": {"timestamp": "1787131508"}, "status": {"gamesplayed": "78"}})", false},
        {R"({"progress": {"timestamp": "1787131508"}, "status": {"gamesplayed": "79"}})", true},
        // A later save that the device no longer holds.
        {R"({"progress": {"timestamp": "1787132000"}, "status": {"gamesplayed": "78"}})", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudAheadOfDevice(Profile(c.cloud), Profile(DEVICE)).has_value(), c.ahead) << c.cloud;
    }
}

TEST(MonkeyCheckers, BalancesBelowZeroAndUnexpectedErrorsAreFaults) {
    EXPECT_FALSE(NegativeBalance(Profile(SAVED), "memory"));
    EXPECT_FALSE(NegativeBalance(Profile(R"({"status": {"gems": "0", "tickets": "0"}})"), "memory"));
    EXPECT_TRUE(NegativeBalance(Profile(R"({"status": {"gems": "-5"}})"), "memory"));
    EXPECT_TRUE(NegativeBalance(Profile(R"({"status": {"gems": "3", "tickets": "-1"}})"), "disk"));

    EXPECT_TRUE(ExpectedError("--- Error saving in Firebase (Dictionary)", true));
    EXPECT_FALSE(ExpectedError("--- Error saving in Firebase (Dictionary)", false)) << "only while offline";
    EXPECT_TRUE(ExpectedError("Cannot open the address https://sunvara.app/terms", false));
    EXPECT_TRUE(ExpectedError("Cannot open the address mailto:?subject=Player%20Id", false));
    EXPECT_TRUE(
        ExpectedError("--- LinkGP - SignInWithCredentialAsync encountered an error: provider-already-linked", false))
        << "a sign-in to an account that has another of that provider switches to the credential's own account";
    EXPECT_TRUE(ExpectedError("--- LinkWithCredentialAsync encountered an error: credential-already-in-use", false));
    EXPECT_FALSE(ExpectedError("--- LinkWithCredentialAsync encountered an error: store-failed", false));
    EXPECT_FALSE(
        ExpectedError("Exception in Update of Closet on Closet: a null or destroyed reference was used", true));
}

TEST(MonkeyCheckers, OnlyHomeOrTheStoryWithNothingInFrontCanBeActedOn) {
    const auto screen = [](std::string_view scene, std::string_view popup, bool buttons) {
        return base::Json::Object()
            .Set("scene", scene)
            .Set("popup", popup.empty() ? base::Json(nullptr) : base::Json(popup))
            .Set("buttons", buttons ? base::Json::Array().Push(base::Json::Object().Set("x", 1).Set("y", 1))
                                    : base::Json::Array());
    };
    EXPECT_TRUE(Actionable(screen("2_MyLibrary", "", true)));
    EXPECT_TRUE(Actionable(screen("6_Narrative", "", true)));
    EXPECT_FALSE(Actionable(screen("2_MyLibrary", "PopupTC", true)));
    EXPECT_FALSE(Actionable(screen("6_Narrative", "", false)));
    EXPECT_FALSE(Actionable(screen("1_Launch", "", true)));
}

base::Json Screen(std::string_view popup, std::initializer_list<std::pair<std::string_view, int>> buttons) {
    base::Json list = base::Json::Array();
    for (const auto& [name, x] : buttons) {
        list.Push(base::Json::Object().Set("name", name).Set("x", x).Set("y", 100));
    }
    return base::Json::Object().Set("scene", "2_MyLibrary").Set("popup", popup).Set("buttons", std::move(list));
}

TEST(MonkeyCheckers, ALeavingPlayerConfirmsQuestionsAndAcceptsWhatAContinueWaitsFor) {
    Player player(1, {540, 960});
    // The network put back before leaving: a refusal from just before may still arrive over the next looks.
    while (player.NetworkOn()) {
        player.Next(Screen("", {}));
    }
    EXPECT_EQ(player.Restore(), (std::vector<std::string>{"network on"}));
    for (int look = 0; look < Player::LOOKS_OF_GRACE; ++look) {
        EXPECT_TRUE(player.NetworkWasDown()) << look;
        player.Looked();
    }
    EXPECT_FALSE(player.NetworkWasDown());
    EXPECT_TRUE(player.NetworkWasDown(true)) << "a failure that gives the network as its reason";

    // A question: its Yes, never the No that goes back to the popup that asked it; a button that only holds the
    // letters (the eyes' tab) is no answer.
    const base::Json question = Screen("PopupQuestion", {{"No", 10}, {"eyes", 20}, {"Yes", 30}});
    EXPECT_EQ(player.Leave(question, 1), (std::vector<std::string>{"tap 30 100", "wait 1"}));
    EXPECT_EQ(player.Leave(question, 0), (std::vector<std::string>{"back", "wait 1"}));

    // The terms: each try flips one of the two switches and taps Continue; three tries pass through every
    // combination of the two.
    const base::Json terms =
        Screen("PopupOptionsTC", {{"TermsSwitch", 1}, {"PrivacySwitch", 2}, {"AdsSwitch", 3}, {"Continue", 9}});
    int termsOn = 0;
    int privacyOn = 0;
    std::set<std::pair<int, int>> seen{{0, 0}};
    for (const int attempt : {1, 5, 9}) {
        const std::vector<std::string> lines = player.Leave(terms, attempt);
        ASSERT_EQ(lines.size(), 4U) << attempt;
        EXPECT_EQ(lines[2], "tap 9 100");
        (lines[0] == "tap 1 100" ? termsOn : privacyOn) ^= 1;
        EXPECT_NE(lines[0], "tap 3 100") << "a switch Continue does not wait for";
        seen.insert({termsOn, privacyOn});
    }
    EXPECT_EQ(seen.size(), 4U);
}

TEST(MonkeyCheckers, AReaderKeepsToTheStageAndToWhatOpensABook) {
    struct Drawn {
        int backs = 0;
        int taps = 0;
        int onTheBook = 0;
    };
    const auto draw = [](Taste taste, std::string_view scene) {
        Player player(7, {540, 960}, taste);
        base::Json screen = Screen("", {{"Gems", 10}, {"Settings", 20}, {"Lives", 30}, {"ResumePlay", 40}});
        screen.Set("scene", scene).Set("popup", nullptr);
        Drawn drawn;
        for (int action = 0; action < 2000; ++action) {
            for (const std::string& line : player.Next(screen)) {
                drawn.backs += line == "back" ? 1 : 0;
                drawn.taps += line.starts_with("tap ") ? 1 : 0;
                drawn.onTheBook += line == "tap 40 100" ? 1 : 0;
            }
        }
        return drawn;
    };
    EXPECT_EQ(TasteOf(402), Taste::Reader);
    EXPECT_EQ(TasteOf(403), Taste::Wanderer);
    const Drawn reading = draw(Taste::Reader, "6_Narrative");
    const Drawn wandering = draw(Taste::Wanderer, "6_Narrative");
    EXPECT_LT(reading.backs * 4, wandering.backs);
    EXPECT_GT(reading.taps, 2000 * 6 / 10);
    // At home a reader goes for the book's Continue on five of its eight taps on what the home offers, where a
    // wanderer picks it as one of the four buttons.
    EXPECT_GT(draw(Taste::Reader, "2_MyLibrary").onTheBook, 2 * draw(Taste::Wanderer, "2_MyLibrary").onTheBook);
}

}  // namespace
}  // namespace monkey
