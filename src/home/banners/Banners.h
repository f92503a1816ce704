// The promotional banners of the home page: their list, from remote configuration or the built-in "banners/banners",
// each with a time window and a click target (a book, the store page or an outside address), and the cache of
// the pictures that do not ship with the game, fetched during the launch's preload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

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

    // The banners on show now, in the configuration's order; the built-in list when no usable one arrived.
    static std::vector<Banner> GetActiveBanners();
};

}  // namespace core
