/*
 * Escapes and unescapes URL text byte by byte, and takes query strings and whole URLs apart.
 * SplitUrl cuts in a fixed order: scheme, fragment, query, then authority, with what is left as
 * the path. Its parts stay escaped as they were, while ParseQuery unescapes keys and values. Only
 * a bad authority makes SplitUrl give nothing.
 */
#include "base/Url.h"

#include <charconv>

#include "base/Crypto.h"
#include "base/Text.h"

namespace base {

namespace {

constexpr int MAX_PORT = 65535;

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// A scheme must begin with a letter; digits and "+", "-", "." count only after it.
bool IsSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

// The scheme's length, when the URL starts with one and its colon.
std::size_t SchemeLength(std::string_view url) {
    std::size_t length = 0;
    while (length < url.size() && IsSchemeCharacter(url[length], length == 0)) ++length;
    // Without a colon right after the run there is no scheme: "mailto:a@b" gives 6, "/relative"
    // gives 0.
    return length > 0 && length < url.size() && url[length] == ':' ? length : 0;
}

// Host and port from "[user@]host[:port]".
bool SplitAuthority(std::string_view authority, UrlParts& parts) {
    // The last "@" ends the user part, so one inside that part does not end up in the host. The
    // user part is dropped.
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view portText;
    // An IPv6 host holds colons itself, so its port is looked for only behind the closing bracket:
    // "[::1]:8080" gives host "::1" and port 8080.
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        parts.host = authority.substr(1, close - 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return false;
        portText = rest.empty() ? rest : rest.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        parts.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    // No port, or a bare colon as in "host:", leaves the port unset and is no failure.
    if (portText.empty()) return true;
    int port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // The end check refuses trailing characters, so "80:90" and "80x" fail although from_chars
    // reads 80 from them.
    if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > MAX_PORT) {
        return false;
    }
    parts.port = port;
    return true;
}

}  // namespace

std::string EscapeUrl(std::string_view text, UrlEscape style) {
    static constexpr std::string_view HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (IsUnreserved(c)) {
            out += c;
        } else if (c == ' ' && style == UrlEscape::Form) {
            out += '+';
        } else {
            // Unsigned, so that the shift gives an index from 0 to 15: "é" is the bytes C3 A9 and
            // becomes "%C3%A9".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    return out;
}

std::string UnescapeUrl(std::string_view text, UrlEscape style) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && style == UrlEscape::Form) {
            // The bound keeps both digits inside the text, so a "%" cut off at the end is copied
            // as it is.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                   HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string BuildQuery(const QueryPairs& pairs, UrlEscape style) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        // Each pair adds at least its "=", so out is empty only before the first pair, even when
        // keys are empty.
        if (!out.empty()) out += '&';
        out += EscapeUrl(key, style) + '=' + EscapeUrl(value, style);
    }
    return out;
}

QueryPairs ParseQuery(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    QueryPairs pairs;
    // Splitting comes before unescaping, so that an escaped "&" or "=" stays part of its key or
    // value. Only the first "=" divides: "a=b=c" gives "a" and "b=c".
    for (const std::string& piece : Split(query, '&', Pieces::SkipEmpty)) {
        const std::size_t equals = piece.find('=');
        const std::string_view key = std::string_view(piece).substr(0, equals);
        const std::string_view value =
            equals == std::string::npos ? std::string_view() : std::string_view(piece).substr(equals + 1);
        pairs.emplace_back(UnescapeUrl(key, UrlEscape::Form), UnescapeUrl(value, UrlEscape::Form));
    }
    return pairs;
}

int UrlParts::PortOrDefault() const {
    if (port) return *port;
    if (scheme == "http" || scheme == "ws") return 80;
    if (scheme == "https" || scheme == "wss") return 443;
    return 0;
}

std::optional<UrlParts> SplitUrl(std::string_view url) {
    UrlParts parts;
    const std::size_t schemeLength = SchemeLength(url);
    if (schemeLength > 0) {
        parts.scheme = ToLower(url.substr(0, schemeLength));
        url.remove_prefix(schemeLength + 1);
    }
    // The fragment goes first because it may hold a "?", and the query before the authority
    // because it may hold a "/" or "@".
    const std::size_t hash = url.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = url.substr(hash + 1);
        url = url.substr(0, hash);
    }
    const std::size_t question = url.find('?');
    if (question != std::string_view::npos) {
        parts.query = url.substr(question + 1);
        url = url.substr(0, question);
    }
    if (url.starts_with("//")) {
        url.remove_prefix(2);
        const std::size_t slash = url.find('/');
        if (!SplitAuthority(url.substr(0, slash), parts)) return std::nullopt;
        url = slash == std::string_view::npos ? std::string_view() : url.substr(slash);
    }
    parts.path = url;
    return parts;
}

}  // namespace base
