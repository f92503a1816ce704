/*
 * Converts and measures time as whole seconds or milliseconds since the epoch. The present comes
 * from the device host, or from ServerTime when SecondsTo is asked for it, and differences are
 * taken in milliseconds before they are cut to seconds. Countdown words a remaining time for
 * display, while the calendar methods shift by the host's UTC offset to work in local days.
 */
#include "core/time/NetworkTime.h"

#include <limits>

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/time/ServerTime.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"

namespace core {

namespace {

constexpr std::int64_t MS_A_SECOND = 1000;
constexpr std::int64_t SECONDS_A_DAY = 86400;
constexpr std::int64_t MS_AN_HOUR = 3'600'000;
constexpr std::int64_t MS_A_MINUTE = 60'000;
constexpr std::int64_t MS_A_DAY = SECONDS_A_DAY * MS_A_SECOND;

struct Synchronisation {
    bool isSync = false;
    std::int64_t serverMS = 0;
    std::int64_t deltaMS = 0;
};

// Floor division, for local dates before the epoch.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
    // Division truncates toward zero, so -1 by 86400 gives 0; as 0 * 86400 is greater than -1, the
    // result is corrected to -1. The divisor must be positive.
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

std::string Countdown(std::int64_t remainingMS, bool includeHours, bool shortStringToDay) {
    // The parts of a time span, each truncated toward zero as the span's own components are.
    const std::int64_t days = remainingMS / MS_A_DAY;
    // Total hours are not wrapped at a day, unlike minutes and seconds at 60: 90061000 ms gives 1
    // day, 25 hours, 1 minute and 1 second, shown as "25:01:01" with includeHours.
    const std::int64_t totalHours = remainingMS / MS_AN_HOUR;
    const std::int64_t minutes = remainingMS / MS_A_MINUTE % 60;
    const std::int64_t seconds = remainingMS / MS_A_SECOND % 60;
    // Tested first, so from one day on the short form wins over includeHours.
    if (shortStringToDay && days >= 1) {
        return base::Format("+{0} {1}", days, App::T(days == 1 ? "daySingular" : "dayPlural"));
    }
    if (includeHours) {
        return base::Format("{0:00}:{1:00}:{2:00}", totalHours, minutes, seconds);
    }
    if (remainingMS < MS_AN_HOUR) {
        return base::Format("{0:00}:{1:00}", minutes, seconds);
    }
    // Counts the hour already begun: 90 minutes left has one total hour and reads "2 H.".
    return std::to_string(totalHours + 1) + " H.";
}

}  // namespace

std::int64_t NetworkTime::LocalTimeMS(DateTime dateTime) {
    return (dateTime - Epoch).count();
}

std::int64_t NetworkTime::NowMS() {
    return Device::Host().NowMilliseconds();
}

std::int64_t NetworkTime::NowTS() {
    return NowMS() / MS_A_SECOND;
}

NetworkTime::DateTime NetworkTime::NowDateTime() {
    return TimestampToDateTime(NowTS());
}

NetworkTime::DateTime NetworkTime::TimestampToDateTime(std::int64_t ts) {
    return Epoch + std::chrono::seconds(ts);
}

std::int64_t NetworkTime::SecondsTo(std::int64_t futureTimeInSeconds) {
    // Truncated toward zero: 1500 ms ahead gives 1, and a moment 500 ms past still gives 0. A
    // result of 0 therefore does not tell whether the time has come.
    return (futureTimeInSeconds * MS_A_SECOND - NowMS()) / MS_A_SECOND;
}

std::int64_t NetworkTime::SecondsTo(std::int64_t futureTimeInSeconds, std::string* text, bool includeHours,
                                    bool shortStringToDay, bool serverTime) {
    const std::int64_t now = serverTime ? ServerTime::NowMS() : NowMS();
    const std::int64_t remaining = futureTimeInSeconds * MS_A_SECOND - now;
    if (text != nullptr) {
        *text = Countdown(remaining, includeHours, shortStringToDay);
    }
    // The same remaining time feeds the text and the result, so the two agree whichever clock was
    // chosen.
    return remaining / MS_A_SECOND;
}

std::int64_t NetworkTime::SecondsElapsed(std::int64_t pastTimeInSeconds) {
    return (NowMS() - pastTimeInSeconds * MS_A_SECOND) / MS_A_SECOND;
}

std::string NetworkTime::TimestampToString(std::int64_t ts, bool local) {
    // Adding the offset first lets the plain UTC calendar split below produce the local date and
    // time.
    const std::int64_t shifted = ts + (local ? Device::Host().UtcOffsetSeconds() : 0);
    const std::chrono::sys_seconds moment{std::chrono::seconds(shifted)};
    // Floored, not truncated, so a moment before the epoch falls on the right day and its time of
    // day stays positive.
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{moment - day};
    return base::Format("{0:0000}/{1:00}/{2:00} {3:00}:{4:00}:{5:00}", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                        time.minutes().count(), time.seconds().count());
}

std::int64_t NetworkTime::Tomorrow() {
    return Tomorrow(NowTS());
}

std::int64_t NetworkTime::Tomorrow(std::int64_t afterSeconds) {
    try {
        const std::int64_t offset = Device::Host().UtcOffsetSeconds();
        const std::int64_t localNow = afterSeconds + offset;
        // With an offset of 3600, 86000 becomes local 87600, which lies in day 1; the next local
        // midnight is 172800, returned as 169200. A time exactly at midnight yields the following
        // one, so the result is later than the input.
        const std::int64_t nextLocalMidnight = FloorDiv(localNow, SECONDS_A_DAY) * SECONDS_A_DAY + SECONDS_A_DAY;
        return nextLocalMidnight - offset;
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        // The largest value stands for a tomorrow that does not arrive, so a failure cannot make a
        // new day appear to have begun.
        return std::numeric_limits<std::int64_t>::max();
    }
}

void NetworkTime::Reset() {
    // Replaces the whole state of the current world with its defaults: not synchronised, both
    // times zero.
    engine::World::Current().State<Synchronisation>() = {};
}

}  // namespace core
