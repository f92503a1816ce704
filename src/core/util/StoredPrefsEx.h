// Boolean stored preferences: true is the integer 1 under the key, false a missing key.
#pragma once

#include <string_view>

namespace core::StoredPrefsEx {

// The key exists and its integer is not 0.
bool Get(std::string_view key);
inline bool IsSet(std::string_view key) {
    return Get(key);
}
inline bool Not(std::string_view key) {
    return !Get(key);
}
void Set(std::string_view key, bool value);

}  // namespace core::StoredPrefsEx
