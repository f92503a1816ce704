// The atlas pages of skeletons, loaded when a skeleton first needs one and freed when no skeleton holds it any
// more. Two avatars drawn from the same pages share one texture each; the cache itself holds none alive. A page
// about to be drawn (a character who is coming on) can be read ahead by the sprite library's decoders, so that
// the frame that first draws it only makes its texture. The cache belongs to the running world.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/render/Texture.h"

namespace engine::skeleton {

class PageCache {
public:
    // Makes the texture of a page from its key; null when it cannot.
    using Loader = std::function<std::shared_ptr<render::Texture>(std::string_view key)>;

    // The one cache the skeletons of the running world share.
    static PageCache& Shared();

    // The page held by someone already, or a newly loaded one. A page that failed to load is tried again on the
    // next call.
    std::shared_ptr<render::Texture> Get(std::string_view key, const Loader& load);

    // A picture file of the content, made for the interface's renderer; one texture per file while it is held,
    // so a package that replaces a page gives a new one. A page of texelsPerUnit pixels per unit is made smaller
    // on a screen that shows less than half of them, as the interface's sprites are (0 keeps it whole). A page
    // read ahead is taken from its decoder, waited for if it is still being decoded, rather than decoded again.
    // Null, with an error logged, when the file cannot be read or nothing draws.
    std::shared_ptr<render::Texture> Load(const Assets::Found& file, float texelsPerUnit = 0);
    // The ".png" picture at a logical path of the mounted content; null, with an error logged, when there is none.
    std::shared_ptr<render::Texture> Load(std::string_view logical, float texelsPerUnit = 0);
    // One black pixel, shown for a page that cannot be loaded; null when nothing draws.
    std::shared_ptr<render::Texture> Black();

    // The key a page file is cached under: its source's name and the file within it.
    static std::string Key(const Assets::Found& file);
    // Has a page file read ahead by the sprite library's decoders, made smaller as Load would make it. Nothing
    // for a page held already; one on its way already is kept as long again.
    void ReadAhead(const Assets::Found& file, float texelsPerUnit = 0);
    // The same for a page read ahead before, by its key: false when it is neither held nor on its way any more
    // (so that it must be found and read again).
    bool ReadAheadAgain(const std::string& key);
    // Whether the page of that key is still being decoded ahead.
    bool ReadingAhead(const std::string& key) const;

    // Pages alive now (the black one not counted), and loads made so far.
    int LivePages() const;
    int Loads() const { return loads; }

private:
    bool Holds(std::string_view key) const;

    std::map<std::string, std::weak_ptr<render::Texture>, std::less<>> pages;
    std::weak_ptr<render::Texture> black;
    int loads = 0;
};

}  // namespace engine::skeleton
