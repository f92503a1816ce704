/*
 * Checks how a tone's closet options are put together from a small JSON configuration: its own
 * lists, the props shared by all tones, and extras tied to episodes. Each test parses the
 * configuration afresh and asks a tone for sections. The extras depend on the episode being
 * played, taken from the profile or from a running story, so those cases set that state before
 * each query.
 */
#include "avatars/skeletal/AvatarConfig.h"
#include "base/Text.h"
#include "engine/scene/Object.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tests/avatars/skeletal/AvatarFixture.h"

namespace core::testing {
namespace {

using List = std::vector<std::string>;

// Extras read as item/first episode/last episode. 8/3 has no end, 9 has no episodes and is never
// offered below, and 10/x/y has bounds that are not numbers and is offered in each case.
constexpr std::string_view CONFIG = R"({
  "version": "2",
  "skins": [{"skin": "latin", "hair": ["1", "2"], "eyes": ["1"], "tattooarm": ["3"], "body": "slim"},
            {"skin": "asian", "hair": ["4"]}],
  "props": {"partywear": ["1", "2"], "shoes": ["5"]},
  "propsEpisodeUnlock": {"partywear": ["7/3/5", "8/3", "9", "10/x/y"]}
})";

class AvatarConfigTest : public AvatarTest {
protected:
    std::shared_ptr<AvatarConfig> config = AvatarConfig::FromJson(base::Json::Parse(CONFIG));
};

TEST_F(AvatarConfigTest, AToneIsFoundByItsExactNameElseTheFirstStandsIn) {
    ASSERT_TRUE(config);
    EXPECT_EQ(config->GetSkin("asian")->hair, List{"4"});
    EXPECT_EQ(config->GetSkin("Asian")->skin, "latin");
    EXPECT_EQ(config->GetSkin("")->skin, "latin");

    // The link back to the configuration has to be locked, so it does not own it. The pointer from
    // GetSkin must therefore hold the configuration itself, or the shoes, which live in the props,
    // would be lost after the reset.
    std::shared_ptr<SkinConfig> tone = config->GetSkin("latin");
    EXPECT_EQ(tone->fullConfig.lock(), config);
    config.reset();
    EXPECT_EQ(tone->Get(ClosetSection::shoes), List{"5"}) << "a tone keeps its configuration alive";

    // An empty or absent skin list still yields a configuration, only without a tone to fall back
    // on; an empty JSON value yields no configuration at all.
    for (const char* json : {R"({"skins": []})", R"({"version": "1"})"}) {
        EXPECT_EQ(AvatarConfig::FromJson(base::Json::Parse(json))->GetSkin("latin"), nullptr) << json;
    }
    EXPECT_EQ(AvatarConfig::FromJson(base::Json()), nullptr);
}

TEST_F(AvatarConfigTest, FaceAndTattooSectionsAreTheTonesOwnAndTheOthersComeFromTheProps) {
    const auto tone = config->GetSkin("latin");
    const struct {
        ClosetSection section;
        std::optional<List> options;
    } cases[] = {
        {ClosetSection::hair, List{"1", "2"}}, {ClosetSection::tattooarm, List{"3"}},
        {ClosetSection::lipstick, List{}},     {ClosetSection::partywear, List{"1", "2"}},
        {ClosetSection::shoes, List{"5"}},     {ClosetSection::necklace, std::nullopt},
        {ClosetSection::skin, std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(tone->Get(test.section), test.options) << ClosetSectionName(test.section);
    }

    const auto copy = SkinConfig::Clone(*tone);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->body, "slim");
    EXPECT_EQ(copy->hair, (List{"1", "2"}));
    EXPECT_EQ(copy->Get(ClosetSection::shoes), std::nullopt) << "a clone belongs to no configuration";
    EXPECT_EQ(copy->GetWithExtras(ClosetSection::partywear, BOOK), std::nullopt);
}

TEST_F(AvatarConfigTest, EpisodeExtrasJoinInTheirEpisodesAndTheNewestComeFirst) {
    const auto tone = config->GetSkin("latin");
    // In the episode where an extra starts it goes to the front, so in episode 3 item 7 and then 8
    // are put before 1, giving 8, 7, 1, 2. In episode 4 both follow the regular items in listed
    // order, and by 6 item 7 has expired.
    const struct {
        int episode;
        List options;
    } cases[] = {
        {2, {"1", "2", "10"}},
        {3, {"8", "7", "1", "2", "10"}},
        {4, {"1", "2", "7", "8", "10"}},
        {6, {"1", "2", "8", "10"}},
    };
    for (const auto& test : cases) {
        game.PlayingEpisodeSet(BOOK, test.episode);
        EXPECT_EQ(tone->GetWithExtras(ClosetSection::partywear, BOOK), test.options) << test.episode;
        EXPECT_EQ(tone->GetWithExtras(ClosetSection::partywear, BOOK), test.options) << "twice the same";
    }
    EXPECT_EQ(tone->Get(ClosetSection::partywear), (List{"1", "2"})) << "the configuration's list is unchanged";
    EXPECT_EQ(tone->GetWithExtras(ClosetSection::shoes, BOOK), List{"5"});
    EXPECT_EQ(tone->GetWithExtras(ClosetSection::necklace, BOOK), std::nullopt);
    EXPECT_TRUE(Logged("+ Episode Item partywear/7 from 3 to 5"));

    // In a story the episode being played counts, whatever the profile has reached.
    engine::Object::Create("NarrativeCanvas").AddComponent<NarrativeCanvas>();
    // The profile is still at episode 6 from the loop, which would give 1, 2, 8, 10; the story's
    // episode 3 wins, and its upper-case key still matches the book.
    NarrativeCanvas::sharedParams = {.bookKey = base::ToUpper(BOOK), .episodeID = 3};
    EXPECT_EQ(tone->GetWithExtras(ClosetSection::partywear, BOOK), (List{"8", "7", "1", "2", "10"}));
    // The parameters are static, so they are cleared to let the profile's episode count again.
    NarrativeCanvas::sharedParams = {};

    // With the whole closet unlocked, 7 and 8 appear already in episode 1, as regular additions at
    // the end.
    game.SetABS5UnlockAllCloset(true);
    game.PlayingEpisodeSet("sunvara_5", 1);
    EXPECT_EQ(tone->GetWithExtras(ClosetSection::partywear, "sunvara_5"), (List{"1", "2", "7", "8", "10"}));
}

}  // namespace
}  // namespace core::testing
