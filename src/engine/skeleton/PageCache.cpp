#include "engine/skeleton/PageCache.h"

namespace engine::skeleton {

PageCache& PageCache::Shared() {
    static PageCache cache;
    return cache;
}

std::shared_ptr<render::Texture> PageCache::Get(std::string_view logical, const Loader& load) {
    auto found = pages.find(logical);
    if (found != pages.end()) {
        if (std::shared_ptr<render::Texture> live = found->second.lock()) {
            return live;
        }
    }
    std::shared_ptr<render::Texture> loaded = load(logical);
    ++loads;
    if (loaded == nullptr) {
        return nullptr;
    }
    if (found != pages.end()) {
        found->second = loaded;
    } else {
        pages.emplace(std::string(logical), loaded);
    }
    return loaded;
}

int PageCache::LivePages() const {
    int live = 0;
    for (const auto& [name, page] : pages) {
        live += page.expired() ? 0 : 1;
    }
    return live;
}

}  // namespace engine::skeleton
