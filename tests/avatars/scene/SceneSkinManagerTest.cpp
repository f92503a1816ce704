/*
 * Exercises the static outfit, variant, overlay and premium preview state of SceneSkinManager
 * through its public calls. The setters change a table shared by all callers, and the tests read
 * it back under differently cased names to pin down what is normalised. Overlays are then merged
 * into a real parsed skeleton, and the table goes through a copy and JSON before being loaded
 * again. Within a test the order of calls matters, since each step builds on the state left by the
 * one before.
 */
#include "avatars/scene/SceneSkinManager.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/avatars/skeletal/AvatarFixture.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using Overlays = base::OrderedMap<std::string, std::string>;
using SceneSkinManagerTest = CoreTest;

TEST_F(SceneSkinManagerTest, OutfitOverridesIgnoreTheCaseOfTheNameAndAnUnknownKindShowsAsSwimwear) {
    EXPECT_EQ(SceneSkinManager::GetSkin("rosa"), std::nullopt) << "read before any reset, nothing is overridden";
    // With no override stored, the dress passed in comes back unchanged.
    EXPECT_EQ(SceneSkinManager::GetSkinAsAvatarDress("rosa", AvatarDress::SLEEP), AvatarDress::SLEEP);

    SceneSkinManager::SetSkin("rosa", "NUDE");
    EXPECT_EQ(SceneSkinManager::GetSkin("ROSA"), "nude");
    EXPECT_EQ(SceneSkinManager::GetSkinAsAvatarDress("Rosa", AvatarDress::SLEEP), AvatarDress::NUDE);
    SceneSkinManager::SetSkin("rosa", "ballgown");
    // The passed dress is only for a missing override: "ballgown" is stored but names no known
    // dress, so the answer is SWIMWEAR and not SLEEP.
    EXPECT_EQ(SceneSkinManager::GetSkinAsAvatarDress("rosa", AvatarDress::SLEEP), AvatarDress::SWIMWEAR);
    // Setting nullopt removes the override, which brings the passed dress back.
    SceneSkinManager::SetSkin("rosa", std::nullopt);
    EXPECT_EQ(SceneSkinManager::GetSkinAsAvatarDress("rosa", AvatarDress::SLEEP), AvatarDress::SLEEP);

    SceneSkinManager::SetSkin(std::nullopt, "nude");
    EXPECT_EQ(SceneSkinManager::GetSkin(std::nullopt), std::nullopt);
    SceneSkinManager::SetVariant("rosa", "Tall");
    EXPECT_EQ(SceneSkinManager::GetVariant("ROSA"), "tall");
    // "None" clears a variant whatever its case, so the getter gives nullopt rather than "none".
    SceneSkinManager::SetVariant("rosa", "None");
    EXPECT_EQ(SceneSkinManager::GetVariant("rosa"), std::nullopt);
}

TEST_F(SceneSkinManagerTest, ACharacterCarriesOneOverlayOfAKindAndNoneRemovesIt) {
    EXPECT_EQ(SceneSkinManager::GetOverlays("rosa"), std::nullopt);
    SceneSkinManager::SetOverlay("rosa", "overlay", "overlay/x");
    SceneSkinManager::SetOverlay("rosa", "overlay", "overlay/y");
    // Kind and value are kept in upper case, and a second value for the same kind replaces the
    // first, so overlay/x is gone.
    EXPECT_EQ(SceneSkinManager::GetOverlays("ROSA"), (Overlays{{"OVERLAY", "OVERLAY/Y"}}));
    EXPECT_TRUE(Logged("ROSA's OVERLAYS: (1)[OVERLAY, OVERLAY/Y] "));

    // "none" is recognised after a path prefix as well as bare, as the mark below shows. Removing
    // the last overlay leaves an empty map, whereas a character that never had one gives nullopt.
    SceneSkinManager::SetOverlay("rosa", "overlay", "overlay/none");
    EXPECT_EQ(SceneSkinManager::GetOverlays("rosa"), Overlays{});
    SceneSkinManager::SetOverlay("rosa", "mark", "scar");
    SceneSkinManager::SetOverlay("rosa", "mark", "none");
    SceneSkinManager::SetOverlay("rosa", std::nullopt, "scar");
    SceneSkinManager::SetOverlay("rosa", "mark", std::nullopt);
    EXPECT_EQ(SceneSkinManager::GetOverlays("rosa"), Overlays{});

    auto copy = SceneSkinManager::GetOverlays("rosa");
    copy->Set("X", "Y");
    EXPECT_EQ(SceneSkinManager::GetOverlays("rosa"), Overlays{}) << "callers get a copy";
}

TEST_F(SceneSkinManagerTest, OverlaysAreFoundByWholeNameOrByTheirLastPartAndMissingOnesAreReported) {
    std::string error;
    const auto data = engine::skeleton::SkeletonData::Parse(SkeletonJson({"Overlay/Paint", "wet", "mud"}, {}), error);
    ASSERT_TRUE(data) << error;
    // OVERLAY/PAINT matches the skin Overlay/Paint by its whole name regardless of case, while
    // OVERLAY/WET has no such skin and falls back to its last part, wet. The value "null" is
    // skipped without a report, unlike the missing OVERLAY/GONE.
    SceneSkinManager::SetOverlay("rosa", "overlay", "overlay/paint");
    SceneSkinManager::SetOverlay("rosa", "rain", "overlay/wet");
    SceneSkinManager::SetOverlay("rosa", "gone", "overlay/gone");
    SceneSkinManager::SetOverlay("rosa", "blank", "null");

    engine::skeleton::Skin combined;
    SceneSkinManager::ApplyOverlaysToSkin("Rosa", combined, *data);
    // Attachments are keyed by slot and name, and the fixture names each picture after its skin,
    // so the names tell which skins were merged; mud was never requested and must not appear.
    std::set<std::string> added;
    for (const auto& [slotAndName, attachment] : combined.attachments) {
        added.insert(slotAndName.second);
    }
    EXPECT_EQ(added, (std::set<std::string>{"Overlay/Paint", "wet"}));
    EXPECT_TRUE(Logged("?Not found: Rosa Overlay OVERLAY/GONE"));
    EXPECT_FALSE(Logged("Overlay NULL"));

    engine::skeleton::Skin untouched;
    SceneSkinManager::ApplyOverlaysToSkin("tobin", untouched, *data);
    SceneSkinManager::ApplyOverlaysToSkin(std::nullopt, untouched, *data);
    EXPECT_TRUE(untouched.attachments.empty());
}

TEST_F(SceneSkinManagerTest, ACopyStandsApartFromTheTableAndSurvivesItsJsonForm) {
    SceneSkinManager::Reset();
    EXPECT_FALSE(SceneSkinManager::LoadFrom(std::nullopt));
    SceneSkinManager::SetSkin("rosa", "sleep");
    SceneSkinManager::SetOverlay("rosa", "overlay", "overlay/paint");
    const auto copy = SceneSkinManager::GetCopy();
    ASSERT_TRUE(copy);
    SceneSkinManager::SetSkin("rosa", "nude");
    SceneSkinManager::SetSkin("tobin", "wet");

    EXPECT_FALSE(SceneSkinManager::LoadFrom(std::nullopt));
    EXPECT_EQ(SceneSkinManager::GetSkin("rosa"), "nude") << "no table given keeps the current one";

    // Loading replaces the whole table instead of merging: rosa returns to sleep, and tobin, added
    // after the copy was taken, disappears.
    const auto stored = SceneSkinManager::TableFromJson(base::Json::Parse(SceneSkinManager::ToJson(*copy).Dump()));
    ASSERT_TRUE(SceneSkinManager::LoadFrom(stored));
    EXPECT_EQ(SceneSkinManager::GetSkin("rosa"), "sleep");
    EXPECT_EQ(SceneSkinManager::GetSkin("tobin"), std::nullopt);
    EXPECT_EQ(SceneSkinManager::GetOverlays("rosa"), (Overlays{{"OVERLAY", "OVERLAY/PAINT"}}));
    EXPECT_EQ(SceneSkinManager::TableFromJson(base::Json()), std::nullopt);
}

TEST_F(SceneSkinManagerTest, APremiumPreviewNamesTheDressPartAndTheWardrobeItem) {
    const struct {
        AvatarDress kind;
        std::string_view item;
        std::string_view skinPath;
        std::string_view dataPath;
    } cases[] = {
        {AvatarDress::PARTYWEAR, "3", "partywear/partywear3", "partywear.3"},
        {AvatarDress::DAYWEAR, "daywear.4", "daywear/dayweardaywear.4", "daywear.4"},
        {AvatarDress::NUDE, "2", "swimwear/swimwear2", "swimwear.2"},
    };
    for (const auto& test : cases) {
        SceneSkinManager::SetTryPremiumOutfit(test.kind, test.item);
        EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitSkinPath(), test.skinPath);
        EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitDataPath(), test.dataPath);
    }
    EXPECT_TRUE(Logged("SceneSkinManager: Set TryPremiumOutfit Preview -> partywear/partywear3"));

    // Reset ends the preview too, after which both paths are nullopt.
    SceneSkinManager::Reset();
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfit(), nullptr);
    EXPECT_TRUE(Logged("SceneSkinManager: Finish TryPremiumOutfit Preview"));
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitSkinPath(), std::nullopt);
    EXPECT_EQ(SceneSkinManager::GetTryPremiumOutfitDataPath(), std::nullopt);
}

}  // namespace
}  // namespace core::testing
