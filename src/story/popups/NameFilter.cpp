/*
 * Stateless helpers a name passes through on its way to the backend: NameOf trims the typed text,
 * IsAlphaNumeric checks it byte by byte, RequestAddress and Timeout shape the request, and Refuses
 * judges the reply. Nothing is kept between calls, so the caller counts its own requests.
 */
#include "story/popups/NameFilter.h"

#include <algorithm>

#include "base/Log.h"
#include "core/util/Util.h"

namespace core::NameFilter {

namespace {

constexpr std::string_view WHITE_SPACE = " \t\r\n\v\f";
// The two letters beyond ASCII that a name may hold, in UTF-8.
constexpr std::string_view N_TILDE_UPPER = "\xC3\x91";
constexpr std::string_view N_TILDE_LOWER = "\xC3\xB1";

bool IsAsciiAllowed(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ';
}

}  // namespace

bool IsAlphaNumeric(std::string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        if (IsAsciiAllowed(name[at])) {
            ++at;
            continue;
        }
        const std::string_view rest = name.substr(at);
        if (rest.starts_with(N_TILDE_UPPER) || rest.starts_with(N_TILDE_LOWER)) {
            // Each of these letters is two bytes long; a step of one would land on the second
            // byte, which matches nothing, and refuse the name.
            at += 2;
            continue;
        }
        base::Log::Info("IsAlphaNumeric: False");
        return false;
    }
    return true;
}

std::string NameOf(std::string_view typed) {
    const std::size_t first = typed.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    // A visible character exists here, so last is valid: " Ana " gives first 1, last 3 and length
    // 3.
    const std::size_t last = typed.find_last_not_of(WHITE_SPACE);
    return std::string(typed.substr(first, last - first + 1));
}

double Timeout(int requestsMade) {
    // 0 gives 5 s, 1 gives 15 s, 5 gives 55 s; 6 would give 65 s and is cut to 60.
    return std::min(MAX_TIMEOUT, static_cast<double>(requestsMade) * TIMEOUT_STEP + FIRST_TIMEOUT);
}

std::string RequestAddress(std::string_view functionsUrl, std::string_view name) {
    return std::string(functionsUrl) + std::string(FUNCTION_PATH) + "?text=" + Util::MyEscapeURL(name);
}

bool Refuses(std::string_view reply) {
    return reply.find('*') != std::string_view::npos || reply.find_first_not_of(WHITE_SPACE) == std::string_view::npos;
}

}  // namespace core::NameFilter
