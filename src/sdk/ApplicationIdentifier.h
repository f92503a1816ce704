// The identifier the app stores know the game by: its store page and the store ids of its products carry it.
#pragma once

#include <string_view>

namespace sdk {

inline constexpr std::string_view APPLICATION_IDENTIFIER = "com.sunvara.stories";

}  // namespace sdk
