// URL pieces: percent-escaping and unescaping, query strings from ordered pairs and back, and a URL split into
// its parts. Escaping is of UTF-8 bytes; only the unreserved characters A-Z a-z 0-9 - . _ ~ stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base {

// Form style writes a blank as "+" (and reads "+" as a blank), the way HTML forms send fields; percent style
// writes "%20" and leaves "+" alone, as in paths.
enum class UrlEscape { Form, Percent };

std::string EscapeUrl(std::string_view text, UrlEscape style = UrlEscape::Percent);
// A "%" not followed by two hexadecimal digits stays as it is.
std::string UnescapeUrl(std::string_view text, UrlEscape style = UrlEscape::Percent);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// "key=value&key=value", in the given order, each side escaped.
std::string BuildQuery(const QueryPairs& pairs, UrlEscape style = UrlEscape::Form);
// The pairs of a query, with or without its leading "?"; a key without "=" has an empty value. Reads "+" as a
// blank.
QueryPairs ParseQuery(std::string_view query);

struct UrlParts {
    std::string scheme;  // lower case: "https"
    std::string host;    // without the brackets of an IPv6 address
    std::optional<int> port;
    std::string path;      // "/books/3", or empty
    std::string query;     // without "?"
    std::string fragment;  // without "#"

    // The port, or the scheme's usual one (80 for http, 443 for https), or 0 when neither is known.
    int PortOrDefault() const;
};

// "scheme://[user@]host[:port]/path?query#fragment"; the authority may be missing ("mailto:a@b", "/relative").
// Nothing when the port is no number from 1 to 65535 or a bracket is not closed.
std::optional<UrlParts> SplitUrl(std::string_view url);

}  // namespace base
