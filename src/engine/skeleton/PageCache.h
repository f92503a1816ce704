// The atlas pages of skeletons, loaded when a skeleton first needs one and freed when no skeleton holds it any
// more. Two avatars drawn from the same pages share one texture each; the cache itself holds none alive.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine::skeleton {

class PageCache {
public:
    // Makes the texture of a page from its logical path; null when it cannot.
    using Loader = std::function<std::shared_ptr<render::Texture>(std::string_view logical)>;

    // The one cache the skeletons of the game share.
    static PageCache& Shared();

    // The page held by someone already, or a newly loaded one. A page that failed to load is tried again on the
    // next call.
    std::shared_ptr<render::Texture> Get(std::string_view logical, const Loader& load);

    // Pages alive now, and loads made so far.
    int LivePages() const;
    int Loads() const { return loads; }

private:
    std::map<std::string, std::weak_ptr<render::Texture>, std::less<>> pages;
    int loads = 0;
};

}  // namespace engine::skeleton
