/*
 * Maps a boolean onto the presence of an integer key in the device's preferences.
 */
#include "core/util/StoredPrefsEx.h"

#include "base/Log.h"
#include "core/app/Device.h"
#include "engine/host/Preferences.h"

namespace core::StoredPrefsEx {

// Without a preferences store each key reads as false, and unlike in Set nothing is logged.
bool Get(std::string_view key) {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr && preferences->HasKey(key) && preferences->GetInt(key) != 0;
}

void Set(std::string_view key, bool value) {
    engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        base::Log::Error("No stored preferences to set " + std::string(key) + " in");
        return;
    }
    if (value) {
        preferences->SetInt(key, 1);
    } else {
        // False is stored by removing the key, so a key set to false cannot be told from one that
        // was never set.
        preferences->DeleteKey(key);
    }
}

}  // namespace core::StoredPrefsEx
