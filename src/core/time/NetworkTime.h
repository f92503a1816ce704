// The device clock as the game reads it: epoch seconds and milliseconds, countdowns and their short texts, date
// texts and the next local midnight. Everything that stamps or counts time uses it; only rules that must resist
// clock changes ask the trusted server time instead.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace core {

class NetworkTime {
public:
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

    static constexpr DateTime Epoch{};

    static std::int64_t LocalTimeMS(DateTime dateTime);
    static std::int64_t NowMS();
    static std::int64_t NowTS();
    static DateTime NowDateTime();
    static DateTime TimestampToDateTime(std::int64_t ts);

    static std::int64_t SecondsTo(std::int64_t futureTimeInSeconds);
    // The seconds left, and, when text is given, the countdown: "+1 day" with shortStringToDay and a day or more
    // left, "hh:mm:ss" with includeHours, "mm:ss" under an hour, else the whole hours plus one and " H.". With
    // serverTime the trusted server time is the present.
    static std::int64_t SecondsTo(std::int64_t futureTimeInSeconds, std::string* text, bool includeHours,
                                  bool shortStringToDay, bool serverTime);
    static std::int64_t SecondsElapsed(std::int64_t pastTimeInSeconds);

    // "yyyy/MM/dd HH:mm:ss" in UTC, or in local time.
    static std::string TimestampToString(std::int64_t ts, bool local);
    // Epoch seconds of the next local midnight.
    static std::int64_t Tomorrow();
    // Epoch seconds of the first local midnight after a moment (epoch seconds) of another clock.
    static std::int64_t Tomorrow(std::int64_t afterSeconds);

    // Clears the synchronisation with a server clock; nothing synchronises it, so the device clock rules.
    static void Reset();
};

}  // namespace core
