/*
 * Matches name patterns and builds pictures in several colour variants, then checks which PNG
 * files exist. The fixture writes five pictures of one colour, a shared file of tables for their
 * folder and a separate table for one of them. A build gives each picture its own table, the first
 * shared table whose pattern fits, or none. Later tests change or remove the shared file between
 * builds, and faulty files are tried as a table of cases.
 */
#include <gtest/gtest.h>

#include "base/Files.h"
#include "tests/content/FaultCase.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/content/builder/Builder.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/Variants.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// A star may take nothing, so "hair_*" matches "hair_", while a question mark takes exactly one
// character. In "daywearprop_1_body1" the "p" after "wear" would have to be followed by an
// underscore, so that name does not match.
TEST(VariantPattern, MatchesWholeNamesByStarAndQuestionMark) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"hair_*", "hair_bob_back", true},
        {"hair_*", "hair_", true},
        {"hair_*", "chair_bob", false},
        {"head", "head", true},
        {"head", "headband", false},
        {"mouth_?", "mouth_1", true},
        {"mouth_?", "mouth_angry", false},
        {"mouth_?_*", "mouth_2_cts_flirty", true},
        {"*wear?_body?", "eveningwear2_body1", true},
        {"*wear?_body?", "daywearprop_1_body1", false},
        {"a*b*c", "axbybc", true},  // the first '*' has to give back what it took
        {"a*b*c", "axbycb", false},
        {"*", "", true},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(MatchesPattern(test.pattern, test.name), test.matches) << test.pattern << " on " << test.name;
    }
}

// The square fills the whole picture, so any pixel shows the colour that was used.
std::string Square(const char* colour) {
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\" "
        "fill=\"{}\"/></svg>\n",
        colour);
}

// The order under "pictures" matters: "hair_b" also fits "hair_*", but its own entry comes first
// and gives it the skin table. An empty variant such as "brown" swaps nothing and keeps the
// picture's colours.
constexpr const char* SHARED = R"({
  "tables": {
    "hair": {"brown": {}, "black": {"#6B3F2A": "#2B2430"}},
    "skin": {"light": {}, "tan": {"#F2C7A5": "#C68A5E"}}
  },
  "pictures": {"hair_b": "skin", "hair_*": "hair", "nose": "skin"}
})";

// A folder of standalone pictures sharing two tables: one picture keeps a table of its own, one takes none.
class SharedVariantsTest : public ::testing::Test {
protected:
    // The pictures share one colour, so a difference in the output can come only from the table
    // taken. "mouth_sad" fits no pattern and stays without variants.
    void SetUp() override {
        for (const char* name : {"hair_a", "hair_b", "hair_c", "nose", "mouth_sad"}) {
            source.Write(fmt::format("art/faces/{}.svg", name), Square("#6B3F2A"));
        }
        source.Write("art/faces/hair_c.variants.json", R"({"red": {"#6B3F2A": "#C8394B"}})");
        source.Write("art/faces/variants.json", SHARED);
    }

    BuildReport BuildNow() { return Build(source.Path(), out.Path(), {2, "one"}); }
    bool Exists(const std::string& sprite) const { return fs::exists(out.Path() / "faces" / (sprite + ".png")); }

    base::testing::TemporaryFolder source;
    base::testing::TemporaryFolder out;
};

TEST_F(SharedVariantsTest, EachPictureTakesItsOwnTableOrTheFirstPatternItMatches) {
    const BuildReport report = BuildNow();
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    // A picture with a table is built under its variant names only, so plain "hair_a" must not
    // exist. "nose_tan" is built although the picture contains none of the colours that variant
    // swaps.
    const struct {
        const char* sprite;
        bool built;
    } cases[] = {
        {"hair_a_brown", true}, {"hair_a_black", true},  {"hair_a", false},        // "hair_*"
        {"hair_b_light", true}, {"hair_b_tan", true},    {"hair_b_brown", false},  // listed before "hair_*"
        {"hair_c_red", true},   {"hair_c_brown", false},                           // the table beside it wins
        {"nose_tan", true},     {"mouth_sad", true},     {"mouth_sad_brown", false},
    };
    for (const auto& test : cases) EXPECT_EQ(Exists(test.sprite), test.built) << test.sprite;
    // The black variant swaps #6B3F2A for #2B2430, the three bytes expected below.
    const Image black = Image::DecodePng(base::ReadFile(out.Path() / "faces/hair_a_black.png").value_or(""));
    EXPECT_EQ(black.Straight(1, 1), (std::array<std::uint8_t, 4>{0x2B, 0x24, 0x30, 0xFF}));
}

TEST_F(SharedVariantsTest, AChangedSharedTableRebuildsThePicturesThatTakeIt) {
    ASSERT_TRUE(BuildNow().Ok());
    std::string changed = SHARED;
    // The 11 characters replaced are exactly the text "brown": {} with its quotes, so the new
    // variant joins the hair table and the rest of the file stays as it was.
    changed.replace(changed.find("\"brown\": {}"), 11, R"("brown": {}, "blonde": {"#6B3F2A": "#E6BF6E"})");
    source.Write("art/faces/variants.json", changed);

    const BuildReport report = BuildNow();
    ASSERT_TRUE(report.Ok());
    // Pictures depend on the shared file as a whole: hair_b and nose take the skin table, which
    // did not change, and are still built again.
    EXPECT_EQ(report.built, 3) << "hair_a, hair_b and nose take a table of the file; hair_c and mouth_sad do not";
    EXPECT_TRUE(Exists("hair_a_blonde"));

    fs::remove(source.Path() / "art/faces/variants.json");
    ASSERT_TRUE(BuildNow().Ok());
    EXPECT_TRUE(Exists("hair_a")) << "without the shared file the picture stands alone again";
    // Outputs of variants that no longer exist are removed by the build, not left beside the new
    // ones.
    EXPECT_FALSE(Exists("hair_a_brown"));
    EXPECT_TRUE(Exists("hair_c_red"));
}

class BadSharedVariantsTest : public ::testing::TestWithParam<testing::FaultCase> {};

TEST_P(BadSharedVariantsTest, NamesTheFileAndLine) {
    // The folder has to outlive the check, since the tables are read from disk while the lambda
    // runs.
    base::testing::TemporaryFolder folder;
    const fs::path file = folder.Write("variants.json", GetParam().text);
    // The tables are read in the constructor, so making the object is enough to raise the fault.
    testing::ExpectFault(GetParam(), file, [&] { FolderVariants{folder.Path()}; });
}

INSTANTIATE_TEST_SUITE_P(
    Tables, BadSharedVariantsTest,
    ::testing::Values(testing::FaultCase{"UnknownTable",
                                         "{\"tables\": {\"hair\": {\"brown\": {}}},\n \"pictures\": {\"hair_*\": "
                                         "\"hiar\"}}",
                                         2, "names no table"},
                      testing::FaultCase{"PathAsPattern",
                                         "{\"tables\": {\"hair\": {\"brown\": {}}},\n\n \"pictures\": "
                                         "{\"../hair\": \"hair\"}}",
                                         3, "not a name pattern"},
                      testing::FaultCase{"NoPictures", "{\"tables\": {}}", 1, "lacks \"pictures\""},
                      testing::FaultCase{"UnknownKey", "{\"tables\": {},\n \"pictures\": {},\n \"picture\": {}}", 3,
                                         "not a known key"}),
    testing::FaultCaseName);

}  // namespace
}  // namespace content
