// Small functions the whole game shares: number and Roman-numeral texts, cloud-key escaping, the version number,
// MD5 fingerprints, URL escaping, list helpers, the clearing of an object's children and the wipe of the
// device's game data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/host/Host.h"

namespace engine {
class Object;
class Transform;
struct HttpResult;
}  // namespace engine

namespace core::Util {

// With group separators and two decimals or none, in the current culture.
std::string NumberToString(double v, bool decimals);
// 1 to 3999 with subtractive pairs; empty for any other number.
std::string NumberToRoman(int number);
std::string MakeFirstLetterUpperCase(std::string_view input);
// Fit for a key of the cloud database: every "." becomes "@".
std::string ToFirebaseKey(std::string_view item);
// The application version a.b.c as a × 100 + b × 10 + c; 0, with a warning, when it has fewer than three numbers.
int GetGameVersion();
// The MD5 of a text asset found by logical path, as 32 upper-case hexadecimal digits; empty on any failure.
std::string calcFileMD5(std::string_view fullPath);
std::string calcMD5(std::span<const std::uint8_t> data);
// Percent-escaped, blanks as "%20".
std::string MyEscapeURL(std::string_view url);
// The request ended in a connection, protocol or data error.
bool isErrorHTTP(const engine::HttpResult& request);

template <class T>
T Clamp(T value, T low, T high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

// Destroys, at the end of the frame, every child except the kept ones (which may be null).
void DeleteChilds(engine::Object* parent, const engine::Object* keepTemplate1 = nullptr,
                  const engine::Object* keepTemplate2 = nullptr);
// Anchors, anchored position, rotation, scale and size, from one rectangle to another.
void CopyRectLayout(engine::Transform& destRC, const engine::Transform& srcRC);
inline engine::Vec3 NewVector3(engine::Vec3 vector) {
    return vector;
}
inline engine::Vec3 NewVector3(float x, float y, float z) {
    return {x, y, z};
}

// The element at index, or null outside the list.
template <class T>
const T* TryGetValue(const std::vector<T>& list, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

// Ten swaps of two positions drawn independently (a position may be drawn twice); lists of 0 or 1 stay.
template <class T>
void Shuffle(std::vector<T>& list, engine::Host& random) {
    constexpr int SWAPS = 10;
    if (list.size() < 2) {
        return;
    }
    const int count = static_cast<int>(list.size());
    for (int i = 0; i < SWAPS; ++i) {
        const int a = random.RandomRange(0, count);
        const int b = random.RandomRange(0, count);
        std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
    }
}

// Wipes the device's game data: the save files and their plain copies, the content caches and the stored
// preferences. A step that fails is logged and the others still run.
void DeleteLocalData();

}  // namespace core::Util
