/*
 * Turns dialogue values into the JSON the store keeps and back again, with one rounding rule
 * behind each number that goes in.
 */
#include "story/vars/StoryValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"

namespace core {

namespace {

constexpr double INT32_LOWEST = std::numeric_limits<std::int32_t>::min();
constexpr double INT32_HIGHEST = std::numeric_limits<std::int32_t>::max();

}  // namespace

base::Json StoryValue::Stored(const dialogue::Value& value) {
    using enum dialogue::Value::Type;
    switch (value.GetType()) {
        case Number: return ClampedInt32(value.NumberValue());
        case String: return value.AsString();
        case Bool: return value.BoolValue();
        default: base::Log::Warning("?? UNKNOWN VARIABLE:" + value.ToString()); return nullptr;
    }
}

// Fractions do not survive the round trip: 2.5 is stored as 2 and comes back as 2.
dialogue::Value StoryValue::Running(const base::Json& stored) {
    if (stored.IsBool()) {
        return dialogue::Value(stored.AsBool());
    }
    if (stored.IsString()) {
        return dialogue::Value(stored.AsString());
    }
    if (stored.IsNumber()) {
        return dialogue::Value(stored.AsDouble());
    }
    return dialogue::Value();
}

std::optional<std::int32_t> StoryValue::NearestInt32(double number) {
    // The default rounding mode takes an exact half to the even neighbour; NaN fails both comparisons.
    const double rounded = std::nearbyint(number);
    // The range is tested after rounding, so 2147483647.4 still fits, while 2147483647.5 rounds up
    // to 2147483648 and gives nothing.
    if (!(rounded >= INT32_LOWEST && rounded <= INT32_HIGHEST)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t StoryValue::ClampedInt32(double number) {
    // NaN has no place in an ordering, so it leaves before std::clamp compares it. What remains is
    // within range, and rounding cannot push it out again.
    if (std::isnan(number)) {
        return 0;
    }
    return NearestInt32(std::clamp(number, INT32_LOWEST, INT32_HIGHEST)).value_or(0);
}

}  // namespace core
