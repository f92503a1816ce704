// The wall clock as the game, its services and the backend stamp things with it: milliseconds since 1970.
#pragma once

#include <chrono>
#include <cstdint>

namespace base {

inline std::int64_t UnixMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace base
