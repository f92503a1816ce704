/*
 * Gathers mostly independent helpers: number and text conversion, enum look-ups, portrait loading,
 * checksums, URL escaping, object clean-up and the wipe of the local data. The portrait loader
 * tries the shipped picture, then the one captured on the device, then the shipped fallback, and
 * the first one found wins. The wipe signs out first, then deletes the files, and clears the
 * preferences last. Its steps run one by one inside Carefully, so that an error in one does not
 * keep the later ones from running.
 */
#include "core/util/Util.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/Crypto.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/Url.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "economy/store/ShopConfig.h"
#include "engine/Engine.h"
#include "engine/host/Preferences.h"
#include "engine/net/Http.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "home/library/LibraryData.h"
#include "services/cloud/FirebaseManager.h"
#include "services/social/FacebookManager.h"

namespace core::Util {

namespace {

namespace fs = std::filesystem;

struct Numeral {
    int value;
    std::string_view letters;
};
// Must stay in descending order, because NumberToRoman takes the largest value that fits. The
// pairs such as CM and IV are entries of their own, so it needs no special case for subtraction.
constexpr Numeral NUMERALS[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
// MMMCMXCIX; the table has no letter above M, so 4000 would need four of them.
constexpr int LARGEST_ROMAN = 3999;

// Every save file of the data folder, enciphered and in its plain legacy copy.
constexpr std::string_view LOCAL_FILES[] = {
    "Data/dailyPrizes.json", "Data/dailyPrizes.dat", "Data/savegame.json",    "Data/savegame.dat",
    "Data/vars.json",        "Data/vars.dat",        "Data/inbox.json",       "Data/inbox.dat",
    "Data/pending.json",     "Data/pending.dat",     "Data/backup_vars.json", "Data/backup_vars.dat",
};
// The unreadable files set aside in the data folder, each with its numbered copies.
constexpr std::string_view SET_ASIDE_FILES[] = {Game::UNREADABLE_SAVE_FILE, "unreadable_vars.dat", "inbox.unreadable",
                                                "pending.unreadable"};
constexpr std::string_view BUNDLE_INFO_FOLDER = "AssetBundleInfo";
constexpr std::string_view BUNDLE_CACHE_FOLDER = "AssetBundleCache";

// The outfit kinds the wardrobe has a section for; both directions read this table, and everything it leaves out
// is swimwear.
struct DressSection {
    AvatarDress dress;
    ClosetSection section;
};
// Each dress and each section appears once, so the two look-ups undo each other for the listed
// pairs. Both stop at the first match, so a second entry for the same value would go unseen.
constexpr DressSection DRESS_SECTIONS[] = {
    {AvatarDress::PARTYWEAR, ClosetSection::partywear},
    {AvatarDress::DAYWEAR, ClosetSection::daywear},
    {AvatarDress::SLEEP, ClosetSection::sleep},
    {AvatarDress::FINALE, ClosetSection::finale},
    {AvatarDress::PROMWEAR, ClosetSection::promwear},
    {AvatarDress::HEARTRATE, ClosetSection::heartrate},
    {AvatarDress::EVENINGWEAR, ClosetSection::eveningwear},
    {AvatarDress::HEARTRATE2, ClosetSection::heartrate2},
    {AvatarDress::EVENT1, ClosetSection::event1},
    {AvatarDress::EVENT2, ClosetSection::event2},
    {AvatarDress::EVENT3, ClosetSection::event3},
    {AvatarDress::EVENT4, ClosetSection::event4},
    {AvatarDress::EVENT5, ClosetSection::event5},
};

// The fallback pictures a book ships begin with "_", so that a picture captured on the device wins over them.
constexpr std::string_view FALLBACK_PREFIX = "_";

// No separator is added between the three pieces; they must bring their own.
std::string BookPicturesPath(std::string_view bookKey) {
    return std::string(LibraryData::RESOURCES_ROOT_PATH_DATA) + std::string(bookKey) +
           std::string(App::PLAYER_PICTURES_FOLDER);
}

// The file of that name in the folder, or the first whose name differs only in letter case.
std::optional<fs::path> FileIgnoringCase(const fs::path& folder, std::string_view name) {
    // The overloads with an error code turn a missing folder into a plain "no" instead of an
    // exception.
    std::error_code error;
    // The exact name goes first: it spares the scan of the folder and wins over a file whose name
    // differs in case.
    if (fs::is_regular_file(folder / name, error)) {
        return folder / name;
    }
    if (!fs::is_directory(folder, error)) {
        return std::nullopt;
    }
    // The order of a directory listing is unspecified, so among several names that differ only in
    // case any one may be found.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && base::EqualsIgnoreCase(entry.path().filename().string(), name)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// A sprite covering the whole picture, its pivot at the bottom-left corner. One pixel is one canvas unit, as for
// the built-in pictures, so a captured portrait shows at the size of the one it stands in for.
engine::ui::SpritePtr SpriteOfPicture(const fs::path& file, engine::render::Image image) {
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->path = file.string();
    sprite->size = {static_cast<float>(image.size.width), static_cast<float>(image.size.height)};
    sprite->pivot = {0, 0};
    // Without a running engine there is no renderer, and the sprite has its path and size but no
    // texture.
    if (engine::Engine* running = engine::Engine::CurrentOrNull()) {
        sprite->texture = running->GetRenderer().CreateTexture(image);
    }
    return sprite;
}

// A file, or a folder with everything in it; nothing when it is not there.
void DeleteIfThere(const fs::path& path, bool folder) {
    std::error_code error;
    // A path that is not there leaves the error clear, so nothing is logged for it; a failed check
    // or deletion is logged below.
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

// Every unreadable file set aside.
void DeleteSetAsideFiles(const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Comparing the beginning of the name catches the copies as well: "unreadable_vars.dat.1",
        // for instance, starts with "unreadable_vars.dat".
        if (std::ranges::any_of(SET_ASIDE_FILES, [&name](std::string_view copy) { return name.starts_with(copy); })) {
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

// Gives an empty text outside 1 to 3999. For 1994 it takes 1000, 900, 90 and 4 in turn and returns
// "MCMXCIV".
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

// A key of the Firebase Realtime Database may not contain a dot, so "a.b" becomes "a@b"; other
// characters stay as they are.
std::string ToFirebaseKey(std::string_view item) {
    return base::ReplaceAll(item, ".", "@");
}

AvatarExpresion StringToExpression(std::string_view expression) {
    // Surrounding blanks and letter case do not matter: " idle " is found as IDLE without the
    // warning.
    if (const auto named = base::EnumFromName<AvatarExpresion>(base::ToUpper(base::Trim(expression)))) {
        return *named;
    }
    base::Log::Warning("Unknown expression '" + std::string(expression) + "': shown as IDLE");
    return AvatarExpresion::IDLE;
}

AvatarDress StringToAvatarDress(std::string_view clothing) {
    // Unlike StringToExpression, this falls back without logging: an unknown text becomes
    // SWIMWEAR.
    return base::ParseEnum<AvatarDress>(base::ToUpper(clothing)).value_or(AvatarDress::SWIMWEAR);
}

ClosetSection AvatarDressToClosetSection(AvatarDress dress) {
    for (const DressSection& entry : DRESS_SECTIONS) {
        if (entry.dress == dress) {
            return entry.section;
        }
    }
    // A dress without an entry shares this section, so converting it to a section and back gives
    // SWIMWEAR, not the dress it was.
    return ClosetSection::swimwear;
}

AvatarDress DressTypeBySection(ClosetSection section) {
    for (const DressSection& entry : DRESS_SECTIONS) {
        if (entry.section == section) {
            return entry.dress;
        }
    }
    return AvatarDress::SWIMWEAR;
}

engine::ui::SpritePtr LoadMarovanPIC(std::string_view bookKey, std::string_view marovanName) {
    const std::string portrait = std::string(marovanName) + std::string(App::PORTRAIT_SUFFIX);
    if (auto shipped = ResourcesEx::LoadSprite(BookPicturesPath(bookKey) + portrait)) {
        return shipped;
    }
    // The file on disk is looked up with its extension, while the shipped resources are named
    // without one.
    if (auto captured = LoadMarovanPhotoFromPersistentData(bookKey, portrait + std::string(App::PICTURE_EXTENSION))) {
        return captured;
    }
    // Same folder and name as the shipped portrait, with "_" put before the name. It is tried
    // last, so a captured picture is preferred to it.
    const std::string fallback = BookPicturesPath(bookKey) + std::string(FALLBACK_PREFIX) + portrait;
    if (auto shipped = ResourcesEx::LoadSprite(fallback)) {
        return shipped;
    }
    // Logged only when all three places had nothing; the path named is the last one tried. The
    // caller gets null.
    base::Log::Warning("Not found " + fallback);
    return nullptr;
}

engine::ui::SpritePtr LoadMarovanPhotoFromPersistentData(std::string_view bookKey, std::string_view fileName) {
    const auto folder = App::PlayerScreenshotsPath(bookKey);
    // The name must be non-empty and pass StaysInsideRoot before it is joined to the folder; a
    // book without a screenshots folder has no picture either.
    if (!folder || fileName.empty() || !base::StaysInsideRoot(fileName)) {
        return nullptr;
    }
    const auto file = FileIgnoringCase(*folder, fileName);
    if (!file) {
        return nullptr;
    }
    std::string error;
    auto image = engine::render::LoadImage(*file, error);
    if (!image) {
        // A file that exists but cannot be decoded is logged, unlike a missing one, which is an
        // ordinary case for LoadMarovanPIC.
        base::Log::Warning("Cannot read the picture " + file->string() + ": " + error);
        return nullptr;
    }
    return SpriteOfPicture(*file, std::move(*image));
}

// Packs the version into one number: "1.2.3" gives 100 + 20 + 3 = 123. A version that cannot be
// read gives 0, so callers must not take 0 for a real version.
int GetGameVersion() {
    const std::string version = Device::Host().ApplicationVersion();
    const auto parts = base::Split(version, '.');
    int numbers[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        // A missing part becomes an empty text, which the check below refuses, so "1.2" gives 0.
        // Parts after the third are not looked at.
        const std::string_view part = i < parts.size() ? std::string_view(parts[i]) : std::string_view();
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
        // The number must fill the whole part: in "1.2.3b" the parser stops before the "b", and
        // the version is refused.
        if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
            base::Log::Warning("Invalid Game Version: " + version + " is not three whole numbers");
            return 0;
        }
    }
    return numbers[0] * 100 + numbers[1] * 10 + numbers[2];
}

// An empty result stands both for a text that could not be loaded and for an exception; neither is
// logged here. A text that loads but is empty still gets a digest.
std::string calcFileMD5(std::string_view fullPath) {
    try {
        const auto text = ResourcesEx::LoadText(fullPath);
        return text ? base::Md5Hex(base::Bytes(*text)) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

// Failure is nullopt and is logged, where calcFileMD5 returns an empty text.
std::optional<std::string> calcMD5(std::span<const std::uint8_t> data) {
    try {
        return base::Md5Hex(data);
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Exception MD5:") + exception.what());
        return std::nullopt;
    }
}

// Form escaping writes a space as "+" and a real plus as "%2B", so each "+" left stands for a
// space. "a b+c" thus becomes "a%20b%2Bc".
std::string MyEscapeURL(std::string_view url) {
    return base::ReplaceAll(base::EscapeUrl(url, base::UrlEscape::Form), "+", "%20");
}

// Goes by the outcome alone; the body is not examined.
bool isErrorHTTP(const engine::HttpResult& request) {
    return request.outcome != engine::HttpOutcome::Success;
}

void DeleteChilds(engine::Object* parent, const engine::Object* keepTemplate1, const engine::Object* keepTemplate2) {
    if (parent == nullptr) {
        return;
    }
    for (const engine::Ref<engine::Object>& child : parent->Children()) {
        // An empty reference is skipped before the comparison, so a keep pointer that is null
        // matches no child and protects nothing.
        if (child && child.Get() != keepTemplate1 && child.Get() != keepTemplate2) {
            engine::Destroy(*child);
        }
    }
}

// Copies the placement values only; the parent and the children of the destination stay as they
// are.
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
        // The autosaves are not in LOCAL_FILES; the loaded profile has to delete them, so without
        // one they are skipped with a warning.
        if (Game* game = App::GetGame()) {
            game->DeleteAutosaves();
        } else {
            base::Log::Warning("--- DeleteLocalData: no profile, so no autosave list");
        }
    });
    base::Log::Info("--- DeleteLocalData: starting local data files deletion");
    for (std::string_view file : LOCAL_FILES) {
        // Each file has its own Carefully, so that an exception over one does not spare those
        // after it.
        Carefully([&] { DeleteIfThere(host.DataFolder() / file, false); });
    }
    // Needs a pass of its own, because the numbered copies have no fixed names to list.
    Carefully([&] { DeleteSetAsideFiles(host.DataFolder() / "Data"); });
    // The catalogue must not write back the pending purchases it read before the wipe.
    Carefully([] {
        if (ShopConfig* shop = ShopConfig::Instance()) {
            shop->ForgetPending();
        }
    });
    base::Log::Info("--- DeleteLocalData: starting AssetBundleInfo and AssetBundleCache deletion");
    Carefully([&] { DeleteIfThere(host.DataFolder().string() + "/" + std::string(BUNDLE_INFO_FOLDER), true); });
    Carefully([&] { DeleteIfThere(host.CacheFolder() / BUNDLE_CACHE_FOLDER, true); });
    base::Log::Info("--- DeleteLocalData: deleting the stored preferences");
    Carefully([] {
        if (engine::Preferences* preferences = Device::Preferences()) {
            // Clears the whole store, including the flags written through StoredPrefsEx, and not
            // just the keys of the profile.
            preferences->DeleteAll();
            // Saved at once, so that the emptied store does not depend on a later save.
            preferences->Save();
        }
    });
}

}  // namespace core::Util
