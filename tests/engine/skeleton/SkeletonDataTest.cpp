/*
 * Parses small skeleton descriptions and checks the data read, the exact error for a malformed one
 * and the lookups by name, then how a Skeleton over that data picks attachments and places bones.
 * Most expected numbers are indices, regions and sizes from the shared fixture, so a change there
 * has to be followed here. Some tests edit the fixture's text or write their own JSON instead.
 */
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace engine::skeleton {
namespace {

TEST(SkeletonData, ReadsTheFixture) {
    const auto data = FixtureData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->slots[1].color, (Color{1, 0, 0, 1}));
    // Attachments are found by slot index and name: slot 1 is the arm's. The fixture gives no
    // width or height, so the size 8 by 8 comes from the region.
    const Attachment* arm = data->FindSkin("default")->Find(1, "arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->size, (Vec2{8, 8}));
    EXPECT_EQ(data->FindAnimation("lift")->duration, 2);
}

// How fine the pages are is the most pixels any attachment shows per unit of its size, so that a small screen can
// load them smaller without losing what any attachment needs.
TEST(SkeletonData, SaysHowFineItsPagesAre) {
    EXPECT_EQ(FixtureData()->texelsPerUnit, 1) << "attachments as large as their regions";
    std::string text = FIXTURE_SKELETON;
    // This must match the fixture's text to the character: if it is not found, replace throws
    // std::out_of_range.
    const std::string hat = R"("region": [32, 0, 8, 8]})";
    text.replace(text.find(hat), hat.size(), R"("region": [32, 0, 12, 8], "width": 8, "height": 4})");
    std::string error;
    const auto finer = SkeletonData::Parse(text, error);
    ASSERT_TRUE(finer) << error;
    // The hat now shows 12 / 8 = 1.5 pixels per unit across and 8 / 4 = 2 down; the finer of the
    // two directions counts.
    EXPECT_EQ(finer->texelsPerUnit, 2);
}

TEST(SkeletonData, RefusesMalformedFiles) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"[]", "a skeleton is a JSON object"},
        {R"({"bones": []})", "a skeleton needs at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "no parent bone \"b\""},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bone 1 has no name or a name already taken"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "no bone \"x\""},
        {R"({"pages": [{"name": "p", "width": 8, "height": 8}], "bones": [{"name": "a"}],
             "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": {"s": {"i": {"page": "p", "region": [4, 4, 8, 8]}}}}]})",
         "attachment \"i\" has a region outside its page"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": [{"name": "k", "attachments": {"s": {"i": {"page": "p", "region": [0, 0, 1, 1]}}}}]})",
         "attachment \"i\" names no declared page"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "keys must run forward in time from zero"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}, {"name": "t", "bone": "a"}],
             "animations": {"x": {"drawOrder": [{"time": 0, "order": ["s", "s"]}]}}})",
         "a draw order must name every slot once"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
         "colour \"red\" is not rrggbbaa"},
    };
    // The message is compared whole, so a file refused for another reason than the one meant also
    // fails the test.
    for (const auto& fault : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(fault.json, error), nullptr) << fault.json;
        EXPECT_EQ(error, fault.error) << fault.json;
    }
}

TEST(SkeletonData, FindsSkinsExactlyBeforeIgnoringCase) {
    const auto data = FixtureData();
    const struct {
        const char* name;
        int exactFirst;   // index FindSkin answers, -1 for none
        int insensitive;  // index FindSkinInsensitive answers
    } cases[] = {{"blue", 2, 1}, {"Blue", 1, 1}, {"BLUE", 1, 1}, {"HAT", 3, 3}, {"cap", -1, -1}};
    // Turns the skin found into its place in the file: default 0, Blue 1, blue 2, hat 3. The
    // subtraction holds only because the lookups point into data->skins. "blue" tells the two
    // lookups apart: the exact match is 2, while ignoring case stops at Blue, 1.
    const auto index = [&](const Skin* skin) {
        return skin == nullptr ? -1 : static_cast<int>(skin - &data->skins[0]);
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index(data->FindSkin(c.name)), c.exactFirst) << c.name;
        EXPECT_EQ(index(data->FindSkinInsensitive(c.name)), c.insensitive) << c.name;
    }
    const char* none = nullptr;
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (const auto& find : {+[](const SkeletonData&d, const char*n) { return d.FindSkin(n); },
                             +[](const SkeletonData&d, const char*n) { return d.FindSkinInsensitive(n); }}) {
        try {
            find(*data, none);
            ADD_FAILURE() << "a null name must be refused";
        } catch (const std::invalid_argument& refused) {
            EXPECT_STREQ(refused.what(), "skinName cannot be null.");
        }
    }
}

TEST(SkeletonData, CutsTheAtlasSuffixButKeepsItsUnderscore) {
    // Only the word after the underscore goes, and only when it is written exactly "_Atlas".
    const struct {
        const char* atlas;
        const char* base;
    } cases[] = {{"hero_Atlas", "hero_"}, {"hero", "hero"}, {"heroAtlas", "heroAtlas"}, {"hero_atlas", "hero_atlas"}};
    for (const auto& c : cases) {
        std::string error;
        const auto data =
            SkeletonData::Parse(fmt::format(R"({{"atlas": "{}", "bones": [{{"name": "a"}}]}})", c.atlas), error);
        ASSERT_TRUE(data) << error;
        EXPECT_EQ(data->atlas, c.atlas);
        EXPECT_EQ(data->AtlasBaseName(), c.base) << c.atlas;
    }
}

TEST(Skeleton, CombinesSkinsLaterFirstThenDefault) {
    Skeleton skeleton(FixtureData());
    // The region tells which skin a picture came from: the arm's x is 16 in default, 24 in Blue
    // and 32 in hat, and the body's y is 0 in default and 16 in blue.
    const auto regionX = [&](int slot) { return skeleton.AttachmentOf(slot)->region; };
    EXPECT_EQ(regionX(1).x, 16);  // wearing nothing, the default skin shows

    EXPECT_TRUE(skeleton.SetSkins({"Blue", "hat"}));
    EXPECT_EQ(regionX(1).x, 32);  // hat, worn last, wins over Blue
    EXPECT_EQ(regionX(0).y, 0);   // neither has a body: the default's

    EXPECT_TRUE(skeleton.SetSkins({"hat", "blue"}));
    // blue is worn last but has no arm picture, so the search goes on to hat.
    EXPECT_EQ(regionX(1).x, 32);
    EXPECT_EQ(regionX(0).y, 16);

    EXPECT_FALSE(skeleton.SetSkins({"cap", "Blue"}));
    EXPECT_EQ(regionX(1).x, 24);  // what was found is still worn
}

TEST(Skeleton, ComposesBonesFromTheRoot) {
    Skeleton skeleton(FixtureData());
    skeleton.Bone(0).position = {1, 2};
    skeleton.Bone(0).scale = {2, 2};
    skeleton.UpdateWorld();
    // The arm is 10 along the root, scaled 2; the hand 5 along the arm, which is turned a quarter.
    const Vec2 hand = skeleton.BoneWorld(2).Apply({0, 0});
    // The arm sits at (1 + 10 * 2, 2) = (21, 2). The hand's (5, 0) turns to (0, 5) and doubles to
    // (0, 10), which gives (21, 12).
    EXPECT_NEAR(hand.x, 21, 1e-4);
    EXPECT_NEAR(hand.y, 12, 1e-4);
    // The arm's picture, 8 wide, lies turned on its bone: its top-left corner is at (-4, 4) before the turn.
    const std::array<Vec2, 4> corners = skeleton.AttachmentOf(1)->Corners();
    const Vec2 topLeft = skeleton.BoneWorld(1).Apply(corners[0]);
    // The quarter turn takes (-4, 4) to (-4, -4), the root's scale doubles it to (-8, -8), and the
    // arm's place at (21, 2) is added.
    EXPECT_NEAR(topLeft.x, 21 - 8, 1e-4);
    EXPECT_NEAR(topLeft.y, 2 - 8, 1e-4);
}

}  // namespace
}  // namespace engine::skeleton
