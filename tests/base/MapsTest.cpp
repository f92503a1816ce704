/*
 * Holds the map types to their promises: insertion order that survives replacing and erasing, and
 * keys that match whatever their case. Keys reads a map's keys in iteration order, so that the
 * tests can compare order as well as content.
 */
#include <gtest/gtest.h>

#include "base/Maps.h"

namespace {

std::vector<std::string> Keys(const auto& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(MapsTest, OrderedMapKeepsInsertionOrderAcrossReplaceAndErase) {
    // Enough members to go past the linear search, so both ways of finding are used.
    for (int count : {5, 40}) {
        base::OrderedMap<std::string, int> map;
        // Keys go in from the highest number down, so insertion order differs from sorted order
        // and a map that sorted would be caught.
        for (int i = count; i > 0; --i) map.Set("k" + std::to_string(i), i);
        map.Set("k3", 300);
        EXPECT_EQ(map.Size(), static_cast<std::size_t>(count));
        EXPECT_EQ(Keys(map).front(), "k" + std::to_string(count));
        ASSERT_NE(map.Find(std::string_view("k3")), nullptr);
        EXPECT_EQ(*map.Find("k3"), 300);
        EXPECT_TRUE(map.Erase("k4"));
        EXPECT_FALSE(map.Erase("k4"));
        EXPECT_EQ(map.Find("k4"), nullptr);
        // With 5 members k2 moves from index 3 to 2 when k4 goes, so a stored position must move
        // along.
        EXPECT_EQ(*map.Find("k2"), 2) << "positions after an erase still resolve";
        EXPECT_EQ(Keys(map).back(), "k1");
        map["new"] += 7;
        EXPECT_EQ(map.At(map.Size() - 1).second, 7);
    }
}

TEST(MapsTest, CaseInsensitiveKeys) {
    base::CaseInsensitiveMap<int> map{{"Hair", 1}};
    EXPECT_EQ(map.count("HAIR"), 1u);
    EXPECT_NE(map.find(std::string_view("hair")), map.end());
    map["STRASSE"] = 2;
    // Folding turns ß into ss, so both spellings have to hash and compare alike.
    EXPECT_EQ(map.at("straße"), 2);

    base::CaseInsensitiveOrderedMap<int> ordered;
    ordered.Set("Top", 1);
    ordered.Set("top", 2);
    EXPECT_EQ(ordered.Size(), 1u);
    // Setting "top" replaced the value but kept the spelling that came first.
    EXPECT_EQ(ordered.At(0).first, "Top");
    EXPECT_EQ(*ordered.Find("TOP"), 2);

    base::CaseInsensitiveSortedMap<int> sorted{{"b", 1}, {"A", 2}, {"c", 3}};
    EXPECT_EQ(Keys(sorted), (std::vector<std::string>{"A", "b", "c"}));
}

}  // namespace
