/*
 * Keeps each list as one string in preferences, read whole on every call.
 */
#include "economy/offers/StoredNames.h"

#include <string>

#include "core/app/Device.h"
#include "engine/host/Preferences.h"

namespace core::StoredNames {

namespace {
constexpr std::string_view SEPARATOR = ",";
}  // namespace

bool Contains(std::string_view key, std::string_view name) {
    const engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        return false;
    }
    const std::string list = preferences->GetString(key);
    return !list.empty() && list.find(name) != std::string::npos;
}

bool Append(std::string_view key, std::string_view name) {
    engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        return false;
    }
    std::string list = preferences->GetString(key);
    // The first name goes in without a separator: "a" first, then "a,b".
    if (!list.empty()) {
        list += SEPARATOR;
    }
    // Repeats are not looked for here; a caller that wants none asks Contains first.
    list += name;
    preferences->SetString(key, list);
    return preferences->Save();
}

}  // namespace core::StoredNames
