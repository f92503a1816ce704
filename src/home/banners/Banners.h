// The promotional banners of the home page: their list, from remote configuration or the built-in "banners/banners",
// each with a time window and a click target (a book, the store page or an outside address), and the cache of
// the pictures that do not ship with the game, fetched during the launch's preload.
//
// The list and the first live Banners component belong to the running application. The component only lends its
// life to the picture download, which the launch scene's Banners runs:
//
//     Banners::DownloadBanners();  // sets RunnerLaunch::BannersDownloaded once every picture is cached or failed
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Http.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace base {
class JsonFields;
}

namespace core {

class Banners : public engine::Component {
public:
    struct Banner {
        std::string img;
        std::string url;
        std::string url_android;
        std::string url_ios;
        bool enabled = true;
        std::int32_t start = 0;
        std::int32_t end = 0;
        std::string anchor;
        void Map(base::JsonFields& fields);
    };

    // The list as configured: a null entry and the list itself may be missing.
    struct BannersConfig {
        std::optional<std::vector<std::optional<Banner>>> banners;
        void Map(base::JsonFields& fields);
    };

    // The pictures that ship with the game and are never downloaded.
    static constexpr std::string_view BUILTIN_PICTURES[] = {"banner_Velorin", "banner_Facebook", "banner_Instagram"};
    static constexpr std::string_view BUILTIN_LIST = "banners/banners";
    static constexpr std::string_view FOLDER = "banners";
    // The download bar shows only for a picture that takes longer than this, and follows it at this pace.
    static constexpr double BAR_DELAY_SECONDS = 0.25;
    // A picture request that receives nothing for this long is abandoned.
    static constexpr double STALL_SECONDS = 10;

    // The remote configuration's value: a usable list replaces the configuration, anything else clears it, and
    // the built-in list then applies.
    static void LoadRemote(std::string_view json);
    // The built-in list, taken as it stands.
    static void Initialize();
    // The current configuration, or null.
    static const BannersConfig* Config();
    // The banners on show now, in the configuration's order; the built-in list when no usable one arrived.
    static std::vector<Banner> GetActiveBanners();
    // Enabled, inside its window by the device clock (start included, end excluded), and with a picture name
    // that stays inside the picture cache.
    static bool IsActive(const Banner& banner);
    static bool IsBuiltInPicture(std::string_view img);
    // A picture name that stays inside the "banners" folder; any other makes its banner invalid.
    static bool IsSafePictureName(std::string_view img);

    // Caches the pictures of the active banners that are neither built in nor cached yet, deletes the cached
    // pictures of banners no longer active, and then tells the launch runner.
    static void DownloadBanners();
    // Deletes every cached picture whose name is not among those kept.
    static void DeleteInactiveBanners(const std::vector<std::string>& remoteBanners);
    // The cached picture of that name in the temporary cache folder.
    static std::filesystem::path GetDiskPath(std::string_view filename);
    // Where a picture is fetched from: the server-data base and "banners/", joined by exactly one slash.
    static std::string GetRemoteAddress(std::string_view filename);
    // Forgets the live instance and the configuration.
    static void CleanInstance();

protected:
    void Wake() override;

private:
    engine::Routine CR_DownloadBanners(std::vector<std::string> remote);
    engine::Routine CR_DownloadPicture(std::string name);
    void OnPictureDownloaded(const std::string& name, const engine::HttpResult& result);

    engine::HttpCall download;
};

}  // namespace core
