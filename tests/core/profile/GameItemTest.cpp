// Reward items read their type from the key as written: a type's exact name or its number, anything else none.
#include <string>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "core/profile/GameItem.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

class GameItemTest : public CoreTest {};

// Each key goes through the real JSON reader and back out. The names and "0" show that validity is
// not the same as having a type: "none" and "0" are valid keys of the type none, while "Gems" and
// "hat" give none because nothing matches.
TEST_F(GameItemTest, KeysParseByExactNameOrNumber) {
    struct Case {
        const char* key;
        GameItemType type;
        bool valid;
        bool closet;
    };
    // The closet column is narrower than clothing names suggest: eveningwear is a valid type but
    // is expected not to count as a closet item, unlike shoes and daywear.
    const Case cases[] = {
        {"gems", GameItemType::gems, true, false},        {"lives_infinite", GameItemType::lives_infinite, true, false},
        {"9", GameItemType::lives_infinite, true, false}, {"shoes", GameItemType::shoes, true, true},
        {"109", GameItemType::daywear, true, true},       {"eveningwear", GameItemType::eveningwear, true, false},
        {"none", GameItemType::none, true, false},        {"0", GameItemType::none, true, false},
        {"Gems", GameItemType::none, false, false},       {"hat", GameItemType::none, false, false},
        {"", GameItemType::none, false, false},
    };
    for (const Case& c : cases) {
        auto item =
            base::FromJson<GameItem>(base::Json::Parse(std::string(R"({"quantity": 5, "key": ")") + c.key + "\"}"));
        EXPECT_EQ(item.type(), c.type) << c.key;
        EXPECT_EQ(item.IsCloset(), c.closet) << c.key;
        EXPECT_EQ(item.IsValid(), c.valid) << c.key;
        // Asked again because IsValid reads the key anew; the second parse must agree with the
        // first.
        EXPECT_EQ(item.type(), c.type) << c.key;
        EXPECT_EQ(Logged(std::string("Invalid item Key:") + c.key), !c.valid) << c.key;
        EXPECT_EQ(base::ToJson(item).Dump(), std::string(R"({"key":")") + c.key + R"(","quantity":5,"seasons":[]})")
            << "the key is written back as it was read";
    }
}

TEST_F(GameItemTest, TheTypeIsParsedOnceAndANewKeyNeedsIsValid) {
    GameItem item(GameItemType::lives, 3);
    EXPECT_EQ(item.key, "lives");
    EXPECT_EQ(item.type(), GameItemType::lives);
    // Writing the field leaves the type parsed earlier in place, so code that changes a key must
    // call IsValid before it trusts type().
    item.key = "gems";
    EXPECT_EQ(item.type(), GameItemType::lives) << "cached";
    EXPECT_TRUE(item.IsValid());
    EXPECT_EQ(item.type(), GameItemType::gems);
}

TEST_F(GameItemTest, RewardListsSkipEmptyEntriesAndRefuseOtherKinds) {
    const auto items = GameItem::ListFromJson("[null, {'key': 'gems', 'quantity': 75}]");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1u);
    EXPECT_EQ(items->front().type(), GameItemType::gems);
    // One entry of a wrong kind refuses the whole list, even with a good item after it; only null
    // is passed over.
    EXPECT_FALSE(GameItem::ListFromJson("[3, {'key': 'gems', 'quantity': 75}]"));
    EXPECT_FALSE(GameItem::ListFromJson("{'key': 'gems'}"));
}

}  // namespace
}  // namespace core::testing
