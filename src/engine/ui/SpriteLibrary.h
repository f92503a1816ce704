// Loads sprites by logical path, lazily and once while they are in use, from what the content build writes:
//
//   - a standalone picture `<path>.png`, with an optional `<path>.sprite.json`:
//         {"border": [left, bottom, right, top], "pivot": [x, y], "pixelsPerUnit": 1}
//   - an atlas folder, `<folder>/atlas.json`:
//         {"pages": ["atlas-0.png"],
//          "sprites": {"<name>": {"page": 0, "rect": [x, y, w, h], "border": [l, b, r, t], "pivot": [x, y]}}}
//     with the rectangle in pixels from the page's top-left; the sprite's path is `<folder>/<name>`.
//
// A picture about to be wanted (the next scene of a story) can be read ahead on another thread with Prefetch, so
// that the frame that shows it only makes its texture. Two threads decode, in the order the pictures were asked
// for, except that one wanted now goes next.
//
// The library keeps only weak handles: a sprite no one holds is freed, and its texture with it once no other
// sprite of the same page is held. A texture handed out stays alive until the frame ends, so that a look that lets
// go of a page and takes it up again within one change (an outfit switched off and on) does not read it twice.
#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Assets;
struct ObjectSpec;
class Template;
namespace render {
class Renderer;
}
}  // namespace engine

namespace engine::ui {

class SpriteLibrary {
public:
    // Without a renderer, sprites carry their sizes and borders but no texture.
    explicit SpriteLibrary(Assets& assets, render::Renderer* renderer = nullptr);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The library templates read sprites from: the first made, until it goes.
    static SpriteLibrary* CurrentOrNull();

    void SetRenderer(render::Renderer* value);
    // How many pixels of the screen one unit covers. A standalone picture with more than twice as many pixels per
    // unit is uploaded halved (again while that holds): pictures made for a larger screen cost a smaller one no
    // more memory than it can show; an atlas page is halved as its coarsest sprite allows. Sprites keep the sizes
    // of their files. 0, the default, keeps pictures whole.
    void SetScreenPixelsPerUnit(float value);
    float ScreenPixelsPerUnit() const { return screenPixelsPerUnit; }

    // The sprite at a logical path; null, with one error naming the path, when there is none.
    SpritePtr Get(std::string_view logical);
    // The same without the error.
    SpritePtr Find(std::string_view logical);
    // Starts reading the picture the sprite at a logical path is cut from on another thread; a later Find takes it
    // from there. Nothing happens for a sprite that is loaded, a picture already on its way, or no sprite at all.
    void Prefetch(std::string_view logical);
    // The same for every sprite a template's objects name in a "sprite" field.
    void Prefetch(const Template& scenery);
    // Whether the picture of the sprite at a logical path is still being read ahead: a caller that can wait (under a
    // fade, before an entrance) lets the frames go by until it is not, so that no frame waits for the decoding.
    bool ReadingAhead(std::string_view logical);
    // The same for any sprite a template's objects name.
    bool ReadingAhead(const Template& scenery);
    // Lets go of the textures kept for the frame that ends (those no sprite holds are freed), and of pictures read
    // ahead that nobody asked for within READ_AHEAD_FRAMES.
    void EndFrame();
    static constexpr int READ_AHEAD_FRAMES = 600;

private:
    struct AtlasEntry;
    struct Atlas;

    SpritePtr Load(const std::string& canonical);
    SpritePtr LoadStandalone(const std::string& canonical);
    SpritePtr LoadFromAtlas(const std::string& canonical);
    const Atlas* AtlasOf(const std::string& folder);
    // The texture of a picture file by logical path, shared by every sprite on it; the file's size in size. A
    // picture of texelsPerUnit pixels per unit may be uploaded smaller (0 keeps it whole: an atlas page).
    std::shared_ptr<render::Texture> Picture(const std::string& logical, Vec2& size, float texelsPerUnit);
    // The pixels per unit a standalone sprite's file gives (1 without one); 0 for a picture that is not one.
    float StandaloneDetail(const std::string& canonical);
    // The fewest pixels per unit of the sprites on the atlas page a sprite is cut from; 0 for none.
    float PageDetail(const std::string& canonical);
    // The logical path of the picture file a sprite is cut from; nothing when there is none.
    std::optional<std::string> PictureOf(const std::string& canonical);
    void PrefetchAll(const ObjectSpec& object);

    Assets& assets;
    render::Renderer* renderer;
    std::map<std::string, std::weak_ptr<const Sprite>> sprites;
    // A picture's texture while held, with the size of its file.
    struct Uploaded {
        std::weak_ptr<render::Texture> texture;
        Vec2 size;
    };
    std::map<std::string, Uploaded> textures;
    std::map<std::string, std::shared_ptr<render::Texture>, std::less<>> keptThisFrame;
    std::map<std::string, std::shared_ptr<const Atlas>> atlases;
    // The assets' generation the atlases were read in.
    std::uint64_t atlasesGeneration = 0;
    std::set<std::string> reported;
    // Pictures being read ahead, by logical path, until a sprite takes them; with the frame each was asked in.
    struct Decoded {
        std::optional<render::Image> image;
        Vec2 size;
    };
    struct ReadAhead {
        std::future<Decoded> image;
        int frame = 0;
    };
    std::map<std::string, ReadAhead> reading;
    // Lets go of a read-ahead: it is decoded no more when its decoder has not started on it.
    void Drop(std::map<std::string, ReadAhead>::iterator ahead);
    bool ReadingAhead(const ObjectSpec& object);
    int frames = 0;
    float screenPixelsPerUnit = 0;
    // The threads that read ahead, started with the first picture asked for, and their queue. Last, so that they
    // stop first: each finishes the picture it is on, and those not started are dropped.
    class Decoders;
    std::unique_ptr<Decoders> decoders;
};

}  // namespace engine::ui
