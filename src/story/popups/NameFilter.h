// The rules both name popups share: which characters a name may hold, how the typed text becomes the name that is
// vetted, the address of the backend's name filter, how long each of a popup's requests may wait, and whether the
// filter's reply refuses the name.
#pragma once

#include <string>
#include <string_view>

namespace core::NameFilter {

// The backend function that vets a name, below the deployment's functions address.
inline constexpr std::string_view FUNCTION_PATH = "/nameFilter";
// The first request waits this long, each later one ten seconds more, never more than the cap.
inline constexpr double FIRST_TIMEOUT = 5;
inline constexpr double TIMEOUT_STEP = 10;
inline constexpr double MAX_TIMEOUT = 60;

// Digits, ASCII letters, the space, and the letters Ñ and ñ; nothing else (an empty name passes: emptiness is
// tested on its own).
bool IsAlphaNumeric(std::string_view name);
// The typed text trimmed of leading and trailing white space.
std::string NameOf(std::string_view typed);
// Seconds the request numbered requestsMade (0 for the first) may wait.
double Timeout(int requestsMade);
// The request address: the name travels percent-encoded as the "text" query value.
std::string RequestAddress(std::string_view functionsUrl, std::string_view name);
// A reply holding "*", or empty or blank, refuses the name.
bool Refuses(std::string_view reply);

}  // namespace core::NameFilter
