#include "core/util/Util.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/Crypto.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Url.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "services/cloud/FirebaseManager.h"
#include "services/social/FacebookManager.h"

namespace core::Util {

namespace {

namespace fs = std::filesystem;

struct Numeral {
    int value;
    std::string_view letters;
};
constexpr Numeral NUMERALS[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
constexpr int LARGEST_ROMAN = 3999;

// Every save file of the data folder, enciphered and in its plain legacy copy.
constexpr std::string_view LOCAL_FILES[] = {
    "Data/dailyPrizes.json", "Data/dailyPrizes.dat", "Data/savegame.json",    "Data/savegame.dat",
    "Data/vars.json",        "Data/vars.dat",        "Data/inbox.json",       "Data/inbox.dat",
    "Data/pending.json",     "Data/pending.dat",     "Data/backup_vars.json", "Data/backup_vars.dat",
};
constexpr std::string_view BUNDLE_INFO_FOLDER = "AssetBundleInfo";
constexpr std::string_view BUNDLE_CACHE_FOLDER = "AssetBundleCache";

// A file, or a folder with everything in it; nothing when it is not there.
void DeleteIfThere(const fs::path& path, bool folder) {
    std::error_code error;
    if (fs::exists(path, error)) {
        if (folder) {
            fs::remove_all(path, error);
        } else {
            fs::remove(path, error);
        }
    }
    if (error) {
        base::Log::Error("Cannot delete " + path.string() + ": " + error.message());
    }
}

// Every unreadable profile the profile set aside.
void DeleteUnreadableProfiles(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(Game::UNREADABLE_SAVE_FILE)) {
            DeleteIfThere(entry.path(), false);
        }
    }
}

// Runs one step of the wipe; what it throws is logged and the wipe goes on.
template <class Step>
void Carefully(Step step) {
    try {
        step();
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
}

}  // namespace

std::string NumberToString(double v, bool decimals) {
    return base::FormatNumber(v, decimals ? 2 : 0);
}

std::string NumberToRoman(int number) {
    if (number < 1 || number > LARGEST_ROMAN) {
        return {};
    }
    std::string roman;
    for (const Numeral& numeral : NUMERALS) {
        while (number >= numeral.value) {
            roman += numeral.letters;
            number -= numeral.value;
        }
    }
    return roman;
}

std::string MakeFirstLetterUpperCase(std::string_view input) {
    return base::UpperFirst(input);
}

std::string ToFirebaseKey(std::string_view item) {
    return base::ReplaceAll(item, ".", "@");
}

int GetGameVersion() {
    const std::string version = Device::Host().ApplicationVersion();
    const auto parts = base::Split(version, '.');
    int numbers[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string_view part = i < parts.size() ? std::string_view(parts[i]) : std::string_view();
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            base::Log::Warning("Invalid Game Version: " + version + " is not three whole numbers");
            return 0;
        }
    }
    return numbers[0] * 100 + numbers[1] * 10 + numbers[2];
}

std::string calcFileMD5(std::string_view fullPath) {
    const auto text = ResourcesEx::LoadText(fullPath);
    return text ? base::Md5Hex(base::Bytes(*text)) : std::string();
}

std::string calcMD5(std::span<const std::uint8_t> data) {
    return base::Md5Hex(data);
}

std::string MyEscapeURL(std::string_view url) {
    return base::ReplaceAll(base::EscapeUrl(url, base::UrlEscape::Form), "+", "%20");
}

bool isErrorHTTP(const engine::HttpResult& request) {
    return request.outcome != engine::HttpOutcome::Success;
}

void DeleteChilds(engine::Object* parent, const engine::Object* keepTemplate1, const engine::Object* keepTemplate2) {
    if (parent == nullptr) {
        return;
    }
    for (const engine::Ref<engine::Object>& child : parent->Children()) {
        if (child && child.Get() != keepTemplate1 && child.Get() != keepTemplate2) {
            engine::Destroy(*child);
        }
    }
}

void CopyRectLayout(engine::Transform& destRC, const engine::Transform& srcRC) {
    destRC.SetAnchorMin(srcRC.AnchorMin());
    destRC.SetAnchorMax(srcRC.AnchorMax());
    destRC.SetAnchoredPosition(srcRC.AnchoredPosition());
    destRC.SetRotation(srcRC.Rotation());
    destRC.SetLocalScale(srcRC.LocalScale());
    destRC.SetSizeDelta(srcRC.SizeDelta());
}

void DeleteLocalData() {
    engine::Host& host = Device::Host();
    base::Log::Info("--- DeleteLocalData: starting sign out from social networks");
    Carefully([] { FacebookManager::LogOutDeveloper(); });
    Carefully([] { FirebaseManager::SignOutDeveloper(); });
    Carefully([] {
        if (Game* game = App::GetGame()) {
            game->DeleteAutosaves();
        } else {
            base::Log::Warning("--- DeleteLocalData: no profile, so no autosave list");
        }
    });
    base::Log::Info("--- DeleteLocalData: starting local data files deletion");
    for (std::string_view file : LOCAL_FILES) {
        Carefully([&] { DeleteIfThere(host.DataFolder() / file, false); });
    }
    Carefully([&] { DeleteUnreadableProfiles(host.DataFolder() / "Data"); });
    base::Log::Info("--- DeleteLocalData: starting AssetBundleInfo and AssetBundleCache deletion");
    Carefully([&] { DeleteIfThere(host.DataFolder().string() + "/" + std::string(BUNDLE_INFO_FOLDER), true); });
    Carefully([&] { DeleteIfThere(host.CacheFolder() / BUNDLE_CACHE_FOLDER, true); });
    base::Log::Info("--- DeleteLocalData: deleting the stored preferences");
    Carefully([] {
        if (engine::Preferences* preferences = Device::Preferences()) {
            preferences->DeleteAll();
            preferences->Save();
        }
    });
}

}  // namespace core::Util
