/*
 * Checks URL escaping in both styles, the building and parsing of queries, and the splitting of a
 * URL into its parts. Escaping and queries are tested in both directions, so that what one
 * function writes the other reads back unchanged. Malformed escapes are kept as text, while
 * malformed ports and hosts make the whole split fail.
 */
#include <gtest/gtest.h>

#include "base/Url.h"

namespace {

using base::UrlEscape;

TEST(UrlTest, EscapesReservedAndNonAsciiInBothStyles) {
    const std::string_view text = "a b&c=d/e?f#g+h%i~j.k_l-m é😀";
    // The styles differ only in the space. A plus sign in the text is escaped in both, or form
    // decoding would turn it into a space. Letters beyond ASCII are escaped byte by byte, so é
    // takes two escapes.
    EXPECT_EQ(base::EscapeUrl(text, UrlEscape::Form), "a+b%26c%3Dd%2Fe%3Ff%23g%2Bh%25i~j.k_l-m+%C3%A9%F0%9F%98%80");
    EXPECT_EQ(base::EscapeUrl(text, UrlEscape::Percent),
              "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25i~j.k_l-m%20%C3%A9%F0%9F%98%80");
    for (const UrlEscape style : {UrlEscape::Form, UrlEscape::Percent}) {
        EXPECT_EQ(base::UnescapeUrl(base::EscapeUrl(text, style), style), text);
    }
    EXPECT_EQ(base::UnescapeUrl("a+b%20c", UrlEscape::Form), "a b c");
    EXPECT_EQ(base::UnescapeUrl("a+b%20c", UrlEscape::Percent), "a+b c");
    EXPECT_EQ(base::UnescapeUrl("100%, %zz, %4, %", UrlEscape::Percent), "100%, %zz, %4, %");
    EXPECT_EQ(base::UnescapeUrl("%c3%A9"), "é");
}

TEST(UrlTest, QueriesKeepTheirOrder) {
    const base::QueryPairs pairs{{"z", "1"}, {"name", "Ana María"}, {"a&b", "x=y"}, {"empty", ""}};
    const std::string query = base::BuildQuery(pairs);
    EXPECT_EQ(query, "z=1&name=Ana+Mar%C3%ADa&a%26b=x%3Dy&empty=");
    EXPECT_EQ(base::ParseQuery("?" + query), pairs);
    EXPECT_EQ(base::BuildQuery(pairs, UrlEscape::Percent), "z=1&name=Ana%20Mar%C3%ADa&a%26b=x%3Dy&empty=");
    // The empty piece between the two ampersands is dropped, a name without an equals sign gets an
    // empty value, and only the first equals sign separates.
    EXPECT_EQ(base::ParseQuery("flag&&k=v=w"), (base::QueryPairs{{"flag", ""}, {"k", "v=w"}}));
    EXPECT_TRUE(base::ParseQuery("").empty());
}

TEST(UrlTest, SplitsUrlsIntoParts) {
    auto parts = base::SplitUrl("HTTPS://user:pw@Example.com:8443/books/3?lang=en&x=1#top");
    ASSERT_TRUE(parts.has_value());
    // The scheme is lowered while the host keeps its spelling.
    EXPECT_EQ(parts->scheme, "https");
    EXPECT_EQ(parts->host, "Example.com");
    EXPECT_EQ(parts->port, 8443);
    EXPECT_EQ(parts->path, "/books/3");
    EXPECT_EQ(parts->query, "lang=en&x=1");
    EXPECT_EQ(parts->fragment, "top");

    parts = base::SplitUrl("http://[::1]/x");
    ASSERT_TRUE(parts.has_value());
    // The brackets are taken off, and the colons inside them do not start a port.
    EXPECT_EQ(parts->host, "::1");
    EXPECT_EQ(parts->PortOrDefault(), 80);

    parts = base::SplitUrl("sunvara://open?book=12");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->host, "open");
    EXPECT_EQ(parts->path, "");
    EXPECT_EQ(parts->query, "book=12");
    // A scheme without a known port gives 0.
    EXPECT_EQ(parts->PortOrDefault(), 0);

    parts = base::SplitUrl("/relative/path?q");
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->scheme, "");
    EXPECT_EQ(parts->path, "/relative/path");

    // Port 0, a port above 65535, a port with a letter in it, and a bracket that is never closed.
    for (std::string_view bad : {"http://host:0/", "http://host:99999", "http://host:8x", "http://[::1/"}) {
        EXPECT_FALSE(base::SplitUrl(bad).has_value()) << bad;
    }
}

}  // namespace
