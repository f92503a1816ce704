// Small functions the whole game shares: number and Roman-numeral texts, the outfit kinds and expressions that
// stories name and the wardrobe sections of the outfits, cloud-key escaping, the characters' pictures, the
// version number, MD5 fingerprints, URL escaping, list helpers, the clearing of an object's children and the wipe
// of the device's game data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "avatars/looks/AvatarExpresion.h"
#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/host/Host.h"
#include "engine/ui/Sprite.h"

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

// An expression named in any case; IDLE, with a warning naming the text, for a text that names none.
AvatarExpresion StringToExpression(std::string_view expression);
// An outfit kind named in any case or given by its number; SWIMWEAR for a text that is neither.
AvatarDress StringToAvatarDress(std::string_view clothing);
// The wardrobe section that dresses an outfit kind: each kind the wardrobe has a section for gets its own, every
// other kind is drawn in swimwear.
ClosetSection AvatarDressToClosetSection(AvatarDress dress);
// The outfit kind a wardrobe section dresses; SWIMWEAR for a section that dresses none.
AvatarDress DressTypeBySection(ClosetSection section);

// A cast member's portrait: a built-in or downloaded picture of the book, else the one the game captured on the
// device, else the book's fallback picture; null, with a warning, when there is none.
engine::ui::SpritePtr LoadMarovanPIC(std::string_view bookKey, std::string_view marovanName);
// A picture file of the book's captured pictures as a sprite of the image's size; null when there is no such
// file, it cannot be read, or the name would leave the folder. A name found only in another letter case is
// found too.
engine::ui::SpritePtr LoadMarovanPhotoFromPersistentData(std::string_view bookKey, std::string_view fileName);
// The application version a.b.c as a × 100 + b × 10 + c; 0, with a warning, when it has fewer than three numbers.
int GetGameVersion();
// The MD5 of a text asset found by logical path, as 32 upper-case hexadecimal digits; empty on any failure.
std::string calcFileMD5(std::string_view fullPath);
// Nothing, with a warning, when the digest cannot be made.
std::optional<std::string> calcMD5(std::span<const std::uint8_t> data);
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
