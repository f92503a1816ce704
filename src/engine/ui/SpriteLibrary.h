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
// for, except that one wanted now goes next. A cache of another kind (the skeletons' pages) has its picture files
// read ahead by the same threads, under keys of its own, and takes them from here when it makes their textures.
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

#include "engine/assets/Assets.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"

namespace engine {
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

    // Reads a picture file ahead for another cache, under that cache's key for it, fitted to the screen as Decode
    // fits it. A key on its way already is kept as long again instead. The keys must not be logical paths of
    // sprites (the skeletons' page cache names each file's source in its key).
    void ReadAhead(const std::string& key, const Assets::Found& file, float texelsPerUnit);
    // Keeps the picture read ahead under that key as long again; false when there is none.
    bool KeepReadingAhead(const std::string& key);
    // Whether the picture of that key is still being decoded.
    bool StillReading(const std::string& key) const;
    // The picture read ahead under that key, its decoder awaited when it is still on it (one that has not started
    // goes next); nothing when none was asked for, it could not be read, or content was mounted or let go of since
    // it was read (the key may name another file now). Taken, it is read ahead no more.
    std::optional<render::Image> TakeReadAhead(const std::string& key);
    // A picture file read and decoded here, halved while the screen shows fewer than half of its texelsPerUnit (0
    // keeps it whole), as the pictures read ahead are; fileSize gets the file's own size. Nothing, with the reason
    // in error, when it cannot be read.
    std::optional<render::Image> Decode(const Assets::Found& file, float texelsPerUnit, PixelSize& fileSize,
                                        std::string& error) const;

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
    // Pictures being read ahead, by logical path (or another cache's key), until a sprite or that cache takes them;
    // with the frame each was asked in.
    struct Decoded {
        std::optional<render::Image> image;
        Vec2 size;
    };
    struct Reading {
        std::future<Decoded> image;
        int frame = 0;
        // The assets' generation its bytes were read in.
        std::uint64_t generation = 0;
    };
    std::map<std::string, Reading> reading;
    // The read-ahead under a key, unless its bytes were read before a source was mounted or let go of since: that
    // one is dropped, since the key may now name another file (a package replaced under the same name).
    std::map<std::string, Reading>::iterator CurrentReading(const std::string& key);
    // Starts decoding a picture's bytes under a key, halved for the screen as its detail allows.
    void StartReading(const std::string& key, std::string bytes, float detail);
    // The decoded picture of a read-ahead, awaited, and the read-ahead let go of.
    Decoded Take(std::map<std::string, Reading>::iterator ahead);
    // Lets go of a read-ahead: it is decoded no more when its decoder has not started on it.
    void Drop(std::map<std::string, Reading>::iterator ahead);
    bool ReadingAhead(const ObjectSpec& object);
    int frames = 0;
    float screenPixelsPerUnit = 0;
    // The threads that read ahead, started with the first picture asked for, and their queue. Last, so that they
    // stop first: each finishes the picture it is on, and those not started are dropped.
    class Decoders;
    std::unique_ptr<Decoders> decoders;
};

}  // namespace engine::ui
