/*
 * Checks the character directory: which records it takes from a book's list, how it looks them up,
 * groups them and names them for display. Each test starts with one book's list already added
 * through AddAvatarList, and then queries the same directory component or adds a further list.
 * Expected log lines are checked along with results, since a failed lookup is reported there.
 */
#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class MarovansTest : public CoreTest {
protected:
    static MarovanPtr Definition(const char* json) { return MarovanDefinition::FromJson(base::Json::Parse(json)); }

    // The members below are initialised before this body runs, so both the directory and the list
    // exist by now. Three of the six entries carry a name, which is why the first test expects a
    // list of 3.
    MarovansTest() { cast.AddAvatarList(&book, "sunvara_6"); }

    Marovans& cast = engine::Object::Create("CoreInstance").AddComponent<Marovans>();
    std::vector<MarovanPtr> book{Definition(R"({"name":"Rosa","age":27,"traits":{"Female":true,"Jealous":1}})"),
                                 Definition(R"({"name":"dario","traits":{"female":false}})"),
                                 Definition(R"({"name":"Tobin"})"),
                                 nullptr,
                                 Definition(R"({"age":30})"),
                                 MarovanDefinition::FromJson(base::Json())};
};

TEST_F(MarovansTest, NullAndNamelessEntriesAreSkippedAndTraitsAreKeptUnderLowerCaseKeys) {
    EXPECT_EQ(cast.definition.list.size(), 3u);
    ASSERT_EQ(App::GetMarovans(), &cast);
    const MarovanPtr rosa = cast.GetByName("ROSA");
    ASSERT_TRUE(rosa);
    EXPECT_TRUE(rosa->isFemale());
    EXPECT_EQ(rosa->traits.GetInt("jealous"), 1);
    const MarovanPtr tobin = cast.GetByNameNoLog("tobin");
    ASSERT_TRUE(tobin);
    EXPECT_TRUE(tobin->traits.IsObject()) << "a missing trait table is an empty one";
    EXPECT_FALSE(tobin->isFemale());
    EXPECT_FALSE(cast.AddAvatarList(nullptr, "x"));
    EXPECT_TRUE(Logged("Marovans - Not found Book AvatarList"));
}

TEST_F(MarovansTest, TheRecordsHandedInStayAsTheBookReadThem) {
    // The book's records are shared with the catalogue's cache: the directory's copies alone are normalised.
    EXPECT_EQ(book[0]->name, "Rosa");
    // Compared as dumped text, so that even a change in the case of a key would show.
    EXPECT_EQ(book[0]->traits.Dump(), R"({"Female":true,"Jealous":1})");
    const MarovanPtr rosa = cast.GetByName("rosa");
    ASSERT_TRUE(rosa);
    EXPECT_NE(rosa, book[0]);
    EXPECT_EQ(rosa->traits.Dump(), R"({"female":true,"jealous":1})");
    EXPECT_EQ(rosa->age, 27);
}

TEST_F(MarovansTest, TheFirstBookThatBringsACharacterKeepsItsDefinition) {
    std::vector<MarovanPtr> later{Definition(R"({"name":"rosa","age":50,"traits":{"female":false}})"),
                                  Definition(R"({"name":"Ines","traits":{"female":true}})")};
    cast.AddAvatarList(&later, "sunvara_4");
    // Adding the same list twice must change nothing the second time: rosa is already known and
    // ines joins once, giving 3 + 1 = 4 in order of arrival.
    cast.AddAvatarList(&later, "sunvara_4");
    EXPECT_EQ(cast.GetByName("rosa")->age, 27);
    EXPECT_EQ(cast.definition.list.size(), 4u);
    EXPECT_EQ(cast.GetGroupList("all"), (std::vector<std::string>{"rosa", "dario", "tobin", "ines"}));
}

TEST_F(MarovansTest, GroupsAreByTheFemaleTraitAndAnyOtherTextStandsForItself) {
    // Here the group word may be plural or capitalised. Tobin has no female trait at all and so
    // falls among the boys, and a word that is no group comes back with its case kept.
    EXPECT_EQ(cast.GetGroupList("Girls"), std::vector<std::string>{"rosa"});
    EXPECT_EQ(cast.GetGroupList("boy"), (std::vector<std::string>{"dario", "tobin"}));
    EXPECT_EQ(cast.GetGroupList("Dario"), std::vector<std::string>{"Dario"});
    // Membership is stricter than GetGroupList: "girl" matches, but "girls" and "Girl" do not. An
    // empty or unknown name is in no group, not even "all".
    const struct {
        const char* name;
        std::optional<std::string_view> group;
        bool in;
    } cases[] = {{"rosa", "girl", true},   {"rosa", "girls", false},     {"tobin", "boy", true},
                 {"rosa", "all", true},    {"rosa", "Girl", false},      {"", "all", false},
                 {"nobody", "all", false}, {"rosa", std::nullopt, false}};
    for (const auto& test : cases) {
        EXPECT_EQ(cast.IsInGroup(test.name, test.group), test.in) << test.name << " " << test.group.value_or("null");
    }
    EXPECT_TRUE(Logged("NOT FOUND MAROVAN: nobody"));
}

TEST_F(MarovansTest, DisplayNames) {
    EXPECT_EQ(cast.GetInGameName("**the lifeguard"), "The lifeguard");
    EXPECT_EQ(cast.GetInGameName("dario"), "Dario");
    EXPECT_EQ(cast.GetInGameName("PLAYER"), "Player");
    EXPECT_EQ(cast.GetInGameName("stranger"), "?");
    EXPECT_TRUE(Logged("NOT FOUND MAROVAN: stranger"));
    EXPECT_EQ(cast.GetByName("player"), nullptr);
    EXPECT_EQ(cast.GetByName("someone_unknown"), nullptr);
    EXPECT_EQ(cast.GetByName(std::nullopt), nullptr);

    // Up to here the test has created no Game, and the player's name fell back to "Player". With a
    // profile in place the same key gives the stored name.
    AddContent("Data/savegame.json", R"({"library":{}})");
    Game& game = engine::Object::Create("Profile").AddComponent<Game>();
    game.PlayerNameSet(App::Book(), "Noor");
    EXPECT_EQ(cast.GetInGameName("player"), "Noor");
}

}  // namespace
}  // namespace core::testing
