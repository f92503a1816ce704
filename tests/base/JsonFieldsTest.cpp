/*
 * Checks the mapping between structs and JSON, in which one Map method per type lists the fields
 * and serves both reading and writing. Reading is lenient: values are converted where that makes
 * sense, and fields that are absent or do not fit keep what the struct was constructed with.
 * Writing follows the order in which Map names the fields. ParseJsonAs adds the step from text and
 * reports failures through the log, which the last test captures.
 */
#include <gtest/gtest.h>

#include "base/JsonFields.h"
#include "base/Log.h"

namespace {

enum class Rarity : std::uint8_t { Common, Rare, Epic };
constexpr auto EnumNames(Rarity) {
    return std::to_array<base::EnumEntry<Rarity>>(
        {{Rarity::Common, "Common"}, {Rarity::Rare, "Rare"}, {Rarity::Epic, "Epic"}});
}

struct Price {
    std::string currency = "coins";
    int amount = 0;
    // Each call hands back something that can be called again, which is what makes the chain work.
    // The order of the calls is the order in the written JSON.
    void Map(base::JsonFields& f) { f("currency", currency)("amount", amount); }
    bool operator==(const Price&) const = default;
};

struct GameItem {
    std::string key;
    int quantity = 5;
    std::vector<int> seasons;
    bool owned = false;
    std::int8_t small = 0;
    std::uint64_t big = 0;
    float scale = 1;
    double ratio = 0;
    Rarity rarity = Rarity::Common;
    std::optional<int> limit;
    // Starts with a value so that an explicit null, which empties it, can be told from an absent
    // member, which would leave "kept".
    std::optional<std::string> note = "kept";
    Price price;
    std::vector<Price> bundle;
    base::OrderedMap<std::string, int> counts;
    base::Json extra;
    void Map(base::JsonFields& f) {
        f("key", key)("quantity", quantity)("seasons", seasons)("owned", owned)("small", small)("big", big);
        f("scale", scale)("ratio", ratio)("rarity", rarity)("limit", limit)("note", note)("price", price);
        f("bundle", bundle)("counts", counts)("extra", extra);
    }
};

TEST(JsonFieldsTest, ReadsWhatIsThereAndKeepsDefaultsForTheRest) {
    const auto json = base::Json::Parse(
        R"({"KEY":"hat","seasons":[1,"2",2.6,"x"],"owned":1,"small":300,"big":18446744073709551615,)"
        R"("scale":"0.5","ratio":null,"rarity":"epic","limit":"7","note":null,"price":{"amount":"40"},)"
        R"("bundle":[{"currency":"gems"},3],"counts":{"b":2,"a":1},"extra":{"any":[1]}})");
    const auto item = base::FromJson<GameItem>(json);
    EXPECT_EQ(item.key, "hat") << "names match ignoring case when no exact one exists";
    EXPECT_EQ(item.quantity, 5);
    // "2" is converted, 2.6 rounds to 3, and "x" becomes 0 instead of being dropped, so positions
    // in the list are kept.
    EXPECT_EQ(item.seasons, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(item.owned);
    EXPECT_EQ(item.small, 0) << "too large for its field";
    EXPECT_EQ(item.big, UINT64_MAX);
    EXPECT_EQ(item.scale, 0.5f);
    // A null leaves a plain number at its default, while for the optional note below it clears the
    // value.
    EXPECT_EQ(item.ratio, 0);
    EXPECT_EQ(item.rarity, Rarity::Epic);
    EXPECT_EQ(item.limit, 7);
    EXPECT_EQ(item.note, std::nullopt);
    EXPECT_EQ(item.price, (Price{"coins", 40}));
    // The stray 3 in the list still yields an element, a Price with its defaults.
    EXPECT_EQ(item.bundle, (std::vector<Price>{{"gems", 0}, {"coins", 0}}));
    // Document order is kept: "b" comes before "a" because the text has it first.
    EXPECT_EQ(item.counts.At(0).first, "b");
    EXPECT_EQ(item.extra.Dump(), R"({"any":[1]})");

    // An object where a list belongs and a list where an object belongs are both ignored. The
    // number 9 has no name in Rarity but is taken as it is, as ParseEnum does with digits.
    const auto wrongKinds = base::FromJson<GameItem>(base::Json::Parse(R"({"seasons":{},"price":[],"rarity":9})"));
    EXPECT_TRUE(wrongKinds.seasons.empty());
    EXPECT_EQ(wrongKinds.price, Price());
    EXPECT_EQ(wrongKinds.rarity, static_cast<Rarity>(9));
    EXPECT_EQ(base::FromJson<GameItem>(base::Json(3)).quantity, 5);
}

TEST(JsonFieldsTest, WritesFieldsInListedOrderAndReadsThemBack) {
    GameItem item;
    item.key = "dress \"red\"";
    item.seasons = {2, 3};
    item.rarity = Rarity::Rare;
    item.counts.Set("z", 1);
    const base::Json json = base::ToJson(item);
    // Enums are written as numbers although names can be read too, so Rare appears as 1. Empty
    // optionals are written as null, and a whole float keeps its ".0".
    EXPECT_EQ(json.Dump(),
              R"({"key":"dress \"red\"","quantity":5,"seasons":[2,3],"owned":false,"small":0,"big":0,"scale":1.0,)"
              R"("ratio":0.0,"rarity":1,"limit":null,"note":"kept","price":{"currency":"coins","amount":0},)"
              R"("bundle":[],"counts":{"z":1},"extra":null})");
    const auto back = base::FromJson<GameItem>(base::Json::Parse(json.Dump()));
    EXPECT_EQ(back.key, item.key);
    EXPECT_EQ(back.seasons, item.seasons);
    EXPECT_EQ(back.rarity, Rarity::Rare);
    // Comparing the JSON again covers the fields that are not checked one by one above.
    EXPECT_EQ(base::ToJson(back), json);
}

TEST(JsonFieldsTest, ParsingTextLogsTheErrorAndReturnsNothing) {
    // The console setting is global. It is switched back before the ASSERT on the error count,
    // because a failing ASSERT leaves the test at once and would keep later tests silent.
    base::Log::SetConsole(false);
    std::vector<std::string> errors;
    base::Log::ScopedSink capture([&](base::Log::Level, std::string_view text) { errors.emplace_back(text); });
    EXPECT_EQ(base::ParseJsonAs<Price>(R"({"amount": 3})", "the price")->amount, 3);
    // The brace is the eleventh character of the second line: eight for the quoted name, then the
    // colon and a space.
    EXPECT_FALSE(base::ParseJsonAs<Price>("{\n\"amount\": }", "the price").has_value());
    // Valid JSON of the wrong kind is an error here, whereas FromJson above turns a bare 3 into a
    // default item.
    EXPECT_FALSE(base::ParseJsonAs<Price>("[1]", "the price").has_value());
    base::Log::SetConsole(true);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Cannot read the price: line 2, column 11: unexpected '}' where a value should be");
    EXPECT_EQ(errors[1], "Cannot read the price: it does not hold the expected kind of value");
}

}  // namespace
