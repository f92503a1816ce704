// A story variable's value in its two forms: the store keeps whole 32-bit numbers, texts and truth values, the
// running episode the dialogue runtime's values. Also the 32-bit conversions that storing and applying a trait
// share.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Json.h"
#include "dialogue/Value.h"

namespace core {

struct StoryValue {
    // The store's form of a running value: numbers become the nearest 32-bit integer (halves to even, out of range
    // clamped, NaN 0), texts and truth values stay; null for any other kind.
    static base::Json Stored(const dialogue::Value& value);
    // The running form of a stored value.
    static dialogue::Value Running(const base::Json& stored);

    // The nearest 32-bit integer, a half to the even neighbour; nothing for NaN or a number out of range.
    static std::optional<std::int32_t> NearestInt32(double number);
    // The same, with a number out of range taken to the nearest end of the range, and NaN to 0.
    static std::int32_t ClampedInt32(double number);
};

}  // namespace core
