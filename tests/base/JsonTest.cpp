/*
 * Covers the JSON value type from parsing and typed reading to building, writing and merging.
 * Const access is forgiving and yields null for whatever is not there, while access on a mutable
 * value creates members and throws where the kind does not allow it. Parsing either throws or
 * returns an empty result with a position, depending on the entry point. Several tests compare
 * Dump output literally, so member order and number formatting are part of what is checked.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/JsonMerge.h"

namespace {

using base::Json;

TEST(JsonTest, RoundTripKeepsMemberOrderKindsAndExactIntegers) {
    // Written without spaces, exactly as Dump writes it, so that the round trip can be compared as
    // text. The two large integers are the ends of the signed and unsigned 64-bit ranges, and 2.0
    // must not turn into 2.
    const std::string text =
        R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":-9223372036854775808,"a":18446744073709551615},)"
        R"("pi":3.25,"whole":2.0,"tiny":1e-300,"text":"ünïcödé 😀"})";
    const Json json = Json::Parse(text);
    EXPECT_EQ(json.Dump(), text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.Members()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid", "pi", "whole", "tiny", "text"}));
    EXPECT_TRUE(json["zeta"].IsInteger());
    EXPECT_FALSE(json["whole"].IsInteger());
    EXPECT_EQ(json["mid"]["b"].AsInt64(), INT64_MIN);
    EXPECT_EQ(base::JsonToUInt64(json["mid"]["a"]), UINT64_MAX);
    // 2^53 + 1 would lose its last digit if it passed through a double.
    EXPECT_EQ(Json::Parse("9007199254740993").AsInt64(), 9007199254740993);
    EXPECT_EQ(Json::Parse(json.Pretty(3)), json);
}

TEST(JsonTest, AbsentNullAndKindsAreTold) {
    const Json json = Json::Parse(R"({"name":null,"count":0,"flag":false,"text":"","list":[],"object":{}})");
    // Find tells absent from null: it returns a null pointer for the first and a pointer to a null
    // value for the second. The index operator gives a null value for both.
    EXPECT_EQ(json.Find("missing"), nullptr);
    ASSERT_NE(json.Find("name"), nullptr);
    EXPECT_TRUE(json.Find("name")->IsNull());
    EXPECT_TRUE(json["missing"].IsNull());
    EXPECT_TRUE(json["count"].IsNumber());
    EXPECT_TRUE(json["flag"].IsBool());
    EXPECT_TRUE(json["text"].IsString());
    EXPECT_TRUE(json["list"].IsArray());
    EXPECT_TRUE(json["object"].IsObject());
    EXPECT_TRUE(json["count"]["deeper"][3].IsNull()) << "reading through the wrong kind is harmless";
    // The fallback stands in for a null or an absent member. An empty string, 0 and false are real
    // values and are returned.
    EXPECT_EQ(json.GetString("name", "def"), "def");
    EXPECT_EQ(json.GetString("missing", "def"), "def");
    EXPECT_EQ(json.GetString("text", "def"), "");
    EXPECT_EQ(json.GetInt("count", 5), 0);
    EXPECT_EQ(json.GetBool("flag", true), false);
}

TEST(JsonTest, LenientReadsConvertSensibleKinds) {
    const Json json =
        Json::Parse(R"({"n":"12","d":" 2.5 ","b":1,"t":"TRUE","f":7.6,"big":1e30,"num":12,"word":"abc","neg":-2.5})");
    EXPECT_EQ(json.GetInt("n"), 12);
    EXPECT_EQ(json.GetDouble("d"), 2.5);
    EXPECT_EQ(json.GetBool("b"), true);
    EXPECT_EQ(json.GetBool("t"), true);
    // Fractions round to the nearest integer with halves away from zero, so 7.6 gives 8 and -2.5
    // gives -3. A value outside the range of int, or a text that is no number, gives the fallback.
    EXPECT_EQ(json.GetInt("f"), 8);
    EXPECT_EQ(json.GetInt("neg"), -3);
    EXPECT_EQ(json.GetInt("big", -1), -1);
    EXPECT_EQ(json.GetString("num"), "12");
    EXPECT_EQ(json.GetInt("word", -1), -1);
    EXPECT_EQ(json.GetBool("word", true), true);
}

TEST(JsonTest, QuotedStringsDecodeAndWriteEscaped) {
    const Json json = Json::Parse(R"({'name': 'say "hi"\'s', "u": "\u00e9\ud83d\ude00\/\t", "lone": "\ud800x"})");
    EXPECT_EQ(json.GetString("name"), "say \"hi\"'s");
    EXPECT_EQ(json.GetString("u"), "é😀/\t");
    EXPECT_EQ(json.GetString("lone"), "\uFFFDx");
    std::string raw = "a\"b\\c\né";
    // The zero byte is appended on its own, because a string built from a literal would end at it.
    raw += '\0';
    raw += '\x1F';
    const Json control(raw);
    EXPECT_EQ(control.Dump(), R"("a\"b\\c\né\u0000\u001f")");
    EXPECT_EQ(Json::Parse(control.Dump()), control);
}

TEST(JsonTest, BadInputReportsLineAndColumn) {
    struct Row {
        std::string_view text;
        int line, column;
        std::string_view message;
    };
    // Columns count characters, not bytes: é takes two bytes in UTF-8, yet the t after it is at
    // column 7. When the text ends too early, the position is one past its last character, as for
    // "-", while a number that is too large is reported where it starts.
    const Row rows[] = {
        {"", 1, 1, "the text is empty"},
        {"{\n  \"a\": 1,\n  \"b\" 2\n}", 3, 7, "expected ':' after the member name, found '2'"},
        {"[1, 2,]", 1, 7, "unexpected ']' where a value should be"},
        {"{\"a\":1}}", 1, 8, "unexpected '}' after the value"},
        {"{\"é\": tru}", 1, 7, "unexpected 't' where a value should be"},
        {"\"open", 1, 6, "the text ends inside a string"},
        {"[\"\\q\"]", 1, 4, "unknown escape \\q"},
        {"01", 1, 2, "unexpected '1' after the value"},
        {"-", 1, 2, "expected a digit after '-'"},
        {"1.", 1, 3, "expected a digit after the decimal point"},
        {"1e999", 1, 1, "the number is too large"},
        {"{a:1}", 1, 2, "expected a member name in quotes, found 'a'"},
        {"[1 2]", 1, 4, "expected ',' or ']' after an item, found '2'"},
    };
    for (const Row& row : rows) {
        base::JsonError error;
        EXPECT_FALSE(Json::TryParse(row.text, &error).has_value()) << row.text;
        EXPECT_EQ(error.message, row.message) << row.text;
        EXPECT_EQ(error.line, row.line) << row.text;
        EXPECT_EQ(error.column, row.column) << row.text;
    }
    EXPECT_THROW(Json::Parse("[1,"), base::JsonParseError);
    EXPECT_EQ(Json::TryParse("[1,"), std::nullopt);
}

TEST(JsonTest, DeepNestingIsRefusedWithoutCrashing) {
    // The brackets are never closed either, but the depth limit is reached long before the end of
    // the text, so the message is about nesting. 500 levels must still be accepted.
    const std::string deep(100000, '[');
    base::JsonError error;
    EXPECT_FALSE(Json::TryParse(deep, &error).has_value());
    EXPECT_EQ(error.message, "the values nest too deeply");
    EXPECT_TRUE(Json::TryParse(std::string(500, '[') + std::string(500, ']')).has_value());
}

TEST(JsonTest, BuildingAndPrettyOutput) {
    Json json = Json::Object();
    // Setting "b" again replaces its value but leaves it in first place, as the output shows.
    json.Set("b", 1).Set("a", Json::Array().Push("x").Push(2.5).Push(Json::Object())).Set("b", "replaced");
    // Indexing a mutable value creates what is missing: "c" becomes an object here so that "d" can
    // be stored in it.
    json["c"]["d"] = nullptr;
    EXPECT_EQ(json.Dump(), R"({"b":"replaced","a":["x",2.5,{}],"c":{"d":null}})");
    EXPECT_EQ(json.Pretty(2),
              "{\n  \"b\": \"replaced\",\n  \"a\": [\n    \"x\",\n    2.5,\n    {}\n  ],\n"
              "  \"c\": {\n    \"d\": null\n  }\n}");
    EXPECT_TRUE(json.Erase("b"));
    EXPECT_FALSE(json.Contains("b"));
    // JSON has no form for NaN, so it is written as null.
    EXPECT_EQ(Json(std::nan("")).Dump(), "null");
    EXPECT_EQ(Json(1.0), Json(1));
    // Both have the same 64 bits, so equality has to look at the sign and not just the raw
    // integer.
    EXPECT_NE(Json(-1), Json(UINT64_MAX));
    // "a" is a list and cannot take a named member. A const read of the same kind would yield null
    // instead.
    EXPECT_THROW(json["a"]["oops"], std::logic_error);
    EXPECT_EQ(Json::Parse("\xEF\xBB\xBF {\"a\":1}").GetInt("a"), 1) << "a byte order mark is skipped";
}

TEST(JsonTest, MergingAddsWhatIsMissingAndReplacesNothing) {
    Json left = Json::Parse(R"({"a": 5, "b": {}, "c": [1], "d": null})");
    // "a" and the list "c" keep what the left side has, with no merging inside lists. The object
    // "b" is merged member by member, the null in "d" counts as missing and is filled, and "f" is
    // added at the end.
    base::MergeNoOverwrite(left, Json::Parse(R"({"a": 1, "b": {"c": 2}, "c": [2, 3], "d": {"e": 1}, "f": "new"})"));
    EXPECT_EQ(left.Dump(), R"({"a":5,"b":{"c":2},"c":[1],"d":{"e":1},"f":"new"})");
}

}  // namespace
