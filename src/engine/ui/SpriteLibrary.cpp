/*
 * Finds sprites by logical path, as a picture of their own or as a rectangle of an atlas page, and
 * shares them while somebody holds them. Sprites and textures are cached by weak reference; a
 * texture used this frame is also held until EndFrame. Prefetch and ReadAhead read a file's bytes
 * on the calling thread and queue the decoding; Picture or TakeReadAhead later collects the
 * result. EndFrame has to run once per frame, as it ages the readings nobody renews. The caches
 * have no lock and belong to one thread; the decoder threads share just their queue and the
 * results.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include <SDL2/SDL_thread.h>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/assets/Assets.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"

namespace engine::ui {

namespace {

// The first library made stays current until it is destroyed. A later one does not replace it, nor
// does it move up when the first goes.
SpriteLibrary* current = nullptr;

using base::Json;

std::optional<Json> ParseJson(const std::string& text, const std::string& what) {
    base::JsonError error;
    std::optional<Json> parsed = Json::TryParse(text, &error);
    if (!parsed || !parsed->IsObject()) {
        base::Log::Error(what + " is not a JSON object" + (parsed ? "" : ": " + error.ToString()));
        return std::nullopt;
    }
    return parsed;
}

// Reads [a, b, ...] of numbers into out; leaves out as it was when the member is missing or does not fit.
template <std::size_t N>
void ReadNumbers(const Json& object, std::string_view name, float (&out)[N]) {
    const Json* found = object.Find(name);
    if (found == nullptr || !found->IsArray() || found->Size() != N) {
        return;
    }
    // All items are checked before the first is written, so a list such as [4, "x"] cannot leave
    // out half changed.
    for (const Json& item : found->Items()) {
        if (!item.IsNumber()) {
            return;
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = static_cast<float>((*found)[i].AsDouble());
    }
}

// The border, pivot and pixels per unit that a sprite file or an atlas entry may give.
void ReadShape(const Json& object, Sprite& sprite) {
    // The order in the file is left, bottom, right, top. Starting from the sprite's present values
    // lets an absent or unfit member keep its default.
    float border[4] = {sprite.border.left, sprite.border.bottom, sprite.border.right, sprite.border.top};
    ReadNumbers(object, "border", border);
    sprite.border = {border[0], border[1], border[2], border[3]};
    float pivot[2] = {sprite.pivot.x, sprite.pivot.y};
    ReadNumbers(object, "pivot", pivot);
    sprite.pivot = {pivot[0], pivot[1]};
    if (const Json* found = object.Find("pixelsPerUnit"); found != nullptr && found->IsNumber()) {
        // UnitSize and UnitBorder divide by this value, so zero and negative numbers are passed
        // over.
        if (const auto value = static_cast<float>(found->AsDouble()); value > 0) {
            sprite.pixelsPerUnit = value;
        }
    }
}

// Decodes a picture file's bytes straight into the size the screen shows, for the decoders and for this thread.
std::optional<render::Image> DecodeToScreen(std::string_view bytes, float texelsPerUnit, float screenPixelsPerUnit,
                                            PixelSize& fileSize, std::string& error) {
    return render::DecodeImageToScreen(std::as_bytes(std::span(bytes.data(), bytes.size())), texelsPerUnit,
                                       screenPixelsPerUnit, fileSize, error);
}

}  // namespace

// The rectangle is in pixels of the page. The shape keeps the entry's whole JSON, from which
// LoadFromAtlas reads border, pivot and pixels per unit when the sprite is first wanted.
struct SpriteLibrary::AtlasEntry {
    std::size_t page = 0;
    PixelRect rect;
    Json shape;
};

// The pages and their detail run parallel, one number per page. An entry's page index may lie
// beyond them, so each lookup checks it.
struct SpriteLibrary::Atlas {
    std::vector<std::string> pages;             // logical paths of the page pictures
    std::vector<float> pageDetail;              // the fewest pixels per unit any sprite of each page has
    std::map<std::string, AtlasEntry> entries;  // by canonical name
};

// Decodes pictures on a few threads of its own, in the order they were queued; a picture can be moved to the front
// or taken off before a thread starts on it. Each thread holds a whole picture while it decodes, so a scene that
// reads a dozen ahead holds only as many at once as there are threads, and none is started for each picture.
class SpriteLibrary::Decoders {
public:
    using Work = std::packaged_task<Decoded()>;

    // Queued pictures are given up, but one being decoded is finished, and join waits for it. The
    // lock must be released before joining, since a waking thread needs it to see the stop flag.
    ~Decoders() {
        {
            const std::scoped_lock lock(mutex);
            stopping = true;
            queue.clear();
        }
        woken.notify_all();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    std::future<Decoded> Add(const std::string& key, Work work) {
        // The future has to be taken before the task is moved into the queue.
        std::future<Decoded> result = work.get_future();
        {
            const std::scoped_lock lock(mutex);
            queue.push_back({key, std::move(work)});
            // Threads start as work arrives: the first picture starts one, the second another, and
            // later ones share these two. A new thread waits at the mutex until this block ends.
            if (threads.size() < THREADS) {
                threads.emplace_back([this] { Serve(); });
            }
        }
        woken.notify_one();
        return result;
    }

    // Moves a picture no thread has started on to the front of the queue.
    void Hurry(const std::string& key) {
        const std::scoped_lock lock(mutex);
        const auto found = Find(key);
        if (found != queue.end() && found != queue.begin()) {
            // The job is moved out first because erasing invalidates the iterator. One already in
            // front needs no move.
            Job job = std::move(*found);
            queue.erase(found);
            queue.push_front(std::move(job));
        }
    }

    // Takes a picture no thread has started on off the queue.
    void Cancel(const std::string& key) {
        const std::scoped_lock lock(mutex);
        // A job that a thread has taken is no longer in the queue, so cancelling it does nothing
        // and its decoding runs to the end.
        if (const auto found = Find(key); found != queue.end()) {
            queue.erase(found);
        }
    }

private:
    struct Job {
        std::string key;
        Work work;
    };
    static constexpr std::size_t THREADS = 2;

    std::deque<Job>::iterator Find(const std::string& key) { return std::ranges::find(queue, key, &Job::key); }

    void Serve() {
        for (;;) {
            Work work;
            {
                std::unique_lock lock(mutex);
                woken.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) {
                    break;
                }
                // The job leaves the queue under the lock but runs outside it, so that Add, Hurry
                // and Cancel need not wait for a whole decoding.
                work = std::move(queue.front().work);
                queue.pop_front();
            }
            work();
        }
        // A failed decoding leaves its error text in this thread's storage, which SDL frees only for its own
        // threads.
        SDL_TLSCleanup();
    }

    std::mutex mutex;
    std::condition_variable woken;
    std::deque<Job> queue;
    bool stopping = false;
    std::vector<std::thread> threads;
};

SpriteLibrary::SpriteLibrary(Assets& assets, render::Renderer* renderer) : assets(assets), renderer(renderer) {
    if (current == nullptr) {
        current = this;
    }
}

SpriteLibrary::~SpriteLibrary() {
    if (current == this) {
        current = nullptr;
    }
}

SpriteLibrary* SpriteLibrary::CurrentOrNull() {
    return current;
}

void SpriteLibrary::SetScreenPixelsPerUnit(float value) {
    // Applies to pictures decoded from now on. Textures already made and readings already queued
    // keep the scale they were given.
    screenPixelsPerUnit = std::max(value, 0.0f);
}

void SpriteLibrary::SetRenderer(render::Renderer* value) {
    if (renderer != value) {
        renderer = value;
        // Sprites made for another renderer (or none) must not be handed out again.
        sprites.clear();
        textures.clear();
    }
}

SpritePtr SpriteLibrary::Get(std::string_view logical) {
    SpritePtr sprite = Find(logical);
    if (!sprite && reported.emplace(logical).second) {
        base::Log::Error("There is no sprite " + std::string(logical));
    }
    return sprite;
}

SpritePtr SpriteLibrary::Find(std::string_view logical) {
    const std::optional<std::string> canonical = Assets::Normalise(logical);
    if (!canonical) {
        return nullptr;
    }
    // An entry whose sprite has died stays in the map until a new load under the same name
    // overwrites it.
    if (auto found = sprites.find(*canonical); found != sprites.end()) {
        if (SpritePtr alive = found->second.lock()) {
            return alive;
        }
    }
    SpritePtr loaded = Load(*canonical);
    // A miss is not remembered, so the name is looked up again next time and can succeed once a
    // package that brings it is mounted.
    if (loaded) {
        sprites[*canonical] = loaded;
    }
    return loaded;
}

SpritePtr SpriteLibrary::Load(const std::string& canonical) {
    // A picture of its own wins over an atlas entry of the same name. PictureOf keeps the same
    // order, or Prefetch would decode a picture that Load does not use.
    if (SpritePtr standalone = LoadStandalone(canonical)) {
        return standalone;
    }
    return LoadFromAtlas(canonical);
}

SpritePtr SpriteLibrary::LoadStandalone(const std::string& canonical) {
    if (!assets.Exists(canonical, {".png"})) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = canonical;
    if (const auto found = assets.Find(canonical, {".sprite.json"})) {
        if (const auto text = assets.Read(*found)) {
            if (const auto shape = ParseJson(*text, canonical + ".sprite.json")) {
                ReadShape(*shape, *sprite);
            }
        }
    }
    // The shape file must be read before this, since its pixels per unit go into the decoding.
    sprite->texture = Picture(canonical, sprite->size, sprite->pixelsPerUnit);
    // The size tells whether the picture could be read, not the texture: without a renderer
    // Picture returns null but has still set the size.
    if (sprite->size.x <= 0) {
        return nullptr;
    }
    return sprite;
}

// Gives the detail a page is to be decoded at, which is shared by the sprites on it, or 0 when the
// name leads to no page.
float SpriteLibrary::PageDetail(const std::string& canonical) {
    const std::size_t slash = canonical.rfind('/');
    const Atlas* atlas = slash != std::string::npos ? AtlasOf(canonical.substr(0, slash)) : nullptr;
    if (atlas == nullptr) {
        return 0;
    }
    const auto entry = atlas->entries.find(canonical.substr(slash + 1));
    return entry != atlas->entries.end() && entry->second.page < atlas->pageDetail.size()
               ? atlas->pageDetail[entry->second.page]
               : 0;
}

// Must arrive at the same pixels per unit as LoadStandalone, because a picture decoded ahead with
// this number is used there without being decoded again.
float SpriteLibrary::StandaloneDetail(const std::string& canonical) {
    if (!assets.Exists(canonical, {".png"})) {
        return 0;
    }
    Sprite shape;
    if (const auto found = assets.Find(canonical, {".sprite.json"})) {
        const auto text = assets.Read(*found);
        if (const auto parsed = text ? ParseJson(*text, canonical + ".sprite.json") : std::nullopt) {
            ReadShape(*parsed, shape);
        }
    }
    return shape.pixelsPerUnit;
}

SpritePtr SpriteLibrary::LoadFromAtlas(const std::string& canonical) {
    // The last slash parts folder from entry: "ui/button_primary" is looked up as "button_primary"
    // in the atlas of "ui". A name without a slash has no folder and so no atlas.
    const std::size_t slash = canonical.rfind('/');
    if (slash == std::string::npos) {
        return nullptr;
    }
    const Atlas* atlas = AtlasOf(canonical.substr(0, slash));
    if (atlas == nullptr) {
        return nullptr;
    }
    const auto entry = atlas->entries.find(canonical.substr(slash + 1));
    if (entry == atlas->entries.end() || entry->second.page >= atlas->pages.size()) {
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = canonical;
    Vec2 pageSize;
    // The page check above covers both lists, since AtlasOf makes them equally long.
    sprite->texture = Picture(atlas->pages[entry->second.page], pageSize, atlas->pageDetail[entry->second.page]);
    if (pageSize.x <= 0 || pageSize.y <= 0) {
        return nullptr;
    }
    const PixelRect& rect = entry->second.rect;
    sprite->size = {static_cast<float>(rect.width), static_cast<float>(rect.height)};
    // Pixels become fractions of the page: in a page of 1024 by 512, a rectangle at (256, 128) of
    // 128 by 64 gives (0.25, 0.25, 0.125, 0.125). The divisor is the size reported for the file,
    // not that of the decoded image, so fitting the page to the screen does not shift the region.
    sprite->uv = {static_cast<float>(rect.x) / pageSize.x, static_cast<float>(rect.y) / pageSize.y,
                  static_cast<float>(rect.width) / pageSize.x, static_cast<float>(rect.height) / pageSize.y};
    ReadShape(entry->second.shape, *sprite);
    return sprite;
}

// The atlas belongs to the cache and goes when a later call meets a new generation, so callers use
// the pointer at once and do not keep it.
const SpriteLibrary::Atlas* SpriteLibrary::AtlasOf(const std::string& folder) {
    // A package mounted since may bring an atlas that was missing, or a newer one.
    if (atlasesGeneration != assets.Generation()) {
        atlases.clear();
        atlasesGeneration = assets.Generation();
    }
    if (auto found = atlases.find(folder); found != atlases.end()) {
        return found->second.get();
    }
    std::shared_ptr<Atlas> atlas;
    const auto file = assets.Find(folder + "/atlas", {".json"});
    const auto text = file ? assets.Read(*file) : std::nullopt;
    const auto parsed = text ? ParseJson(*text, folder + "/atlas.json") : std::nullopt;
    if (parsed) {
        atlas = std::make_shared<Atlas>();
        for (const Json& page : (*parsed)["pages"].Items()) {
            if (page.IsString()) {
                // "atlas-0.png" beside the atlas file, as a logical path without its extension.
                const std::string& name = page.AsString();
                atlas->pages.push_back(folder + "/" + name.substr(0, name.find('.')));
            }
        }
        for (const auto& [name, entry] : (*parsed)["sprites"].Members()) {
            float rect[4] = {0, 0, 0, 0};
            ReadNumbers(entry, "rect", rect);
            const auto canonical = Assets::Normalise(name);
            const Json* page = entry.Find("page");
            // An entry without a page lies on page 0; a negative or non-integer page is refused. A
            // missing or malformed rectangle stays all zero and fails the size test below.
            const bool pageFits = page == nullptr || (page->IsInteger() && page->AsInt64() >= 0);
            if (!canonical || !pageFits || rect[2] <= 0 || rect[3] <= 0) {
                base::Log::Error(folder + "/atlas.json: the sprite " + name + " has no usable page and rectangle");
                continue;
            }
            const std::size_t pageIndex = page == nullptr ? 0 : static_cast<std::size_t>(page->AsInt64());
            atlas->entries[*canonical] = {pageIndex,
                                          PixelRect{static_cast<int>(rect[0]), static_cast<int>(rect[1]),
                                                    static_cast<int>(rect[2]), static_cast<int>(rect[3])},
                                          entry};
            if (pageIndex < atlas->pages.size()) {
                Sprite shape;
                ReadShape(entry, shape);
                // The largest float marks a page no sprite has named yet, so that min takes the
                // first number as it is. With sprites of 2 and then 1.5 pixels per unit, the page
                // goes from the mark to 2 to 1.5. The resize adds elements for the first such
                // entry and changes nothing after that.
                atlas->pageDetail.resize(atlas->pages.size(), std::numeric_limits<float>::max());
                atlas->pageDetail[pageIndex] = std::min(atlas->pageDetail[pageIndex], shape.pixelsPerUnit);
            }
        }
        // A page no sprite names is kept whole.
        atlas->pageDetail.resize(atlas->pages.size(), 0);
        std::ranges::replace(atlas->pageDetail, std::numeric_limits<float>::max(), 0.0f);
    }
    // A folder without an atlas is remembered too, so that every miss does not read the disk again.
    atlases[folder] = atlas;
    return atlas.get();
}

// Names the file behind a sprite without decoding it. Sprites on one atlas page get the same name,
// so they share one reading and one texture.
std::optional<std::string> SpriteLibrary::PictureOf(const std::string& canonical) {
    if (assets.Exists(canonical, {".png"})) {
        return canonical;
    }
    const std::size_t slash = canonical.rfind('/');
    const Atlas* atlas = slash != std::string::npos ? AtlasOf(canonical.substr(0, slash)) : nullptr;
    if (atlas == nullptr) {
        return std::nullopt;
    }
    const auto entry = atlas->entries.find(canonical.substr(slash + 1));
    if (entry == atlas->entries.end() || entry->second.page >= atlas->pages.size()) {
        return std::nullopt;
    }
    return atlas->pages[entry->second.page];
}

void SpriteLibrary::Prefetch(std::string_view logical) {
    const std::optional<std::string> canonical = Assets::Normalise(logical);
    if (!canonical) {
        return;
    }
    if (auto found = sprites.find(*canonical); found != sprites.end() && !found->second.expired()) {
        return;
    }
    const std::optional<std::string> picture = PictureOf(*canonical);
    // This also renews a reading under way, so asking again each frame keeps it from being dropped
    // by EndFrame.
    if (!picture || KeepReadingAhead(*picture)) {
        return;
    }
    if (auto found = textures.find(*picture); found != textures.end() && !found->second.texture.expired()) {
        return;
    }
    const auto file = assets.Find(*picture, {".png"});
    auto bytes = file ? assets.Read(*file) : std::nullopt;
    if (bytes) {
        // Equal names mean that the sprite has a picture of its own; otherwise the picture is an
        // atlas page, whose detail depends on its other sprites too.
        StartReading(*picture, std::move(*bytes),
                     *picture == *canonical ? StandaloneDetail(*canonical) : PageDetail(*canonical));
    }
}

void SpriteLibrary::ReadAhead(const std::string& key, const Assets::Found& file, float texelsPerUnit) {
    if (KeepReadingAhead(key) || file.source == nullptr) {
        return;
    }
    if (auto bytes = file.source->Read(file.relative)) {
        StartReading(key, std::move(*bytes), texelsPerUnit);
    }
}

std::map<std::string, SpriteLibrary::Reading>::iterator SpriteLibrary::CurrentReading(const std::string& key) {
    auto ahead = reading.find(key);
    // A package mounted since the reading began may hold another picture of this name, so the old
    // result is given up and the caller sees no reading at all.
    if (ahead != reading.end() && ahead->second.generation != assets.Generation()) {
        Drop(ahead);
        ahead = reading.end();
    }
    return ahead;
}

bool SpriteLibrary::KeepReadingAhead(const std::string& key) {
    const auto ahead = CurrentReading(key);
    if (ahead == reading.end()) {
        return false;
    }
    ahead->second.frame = frames;
    return true;
}

void SpriteLibrary::StartReading(const std::string& key, std::string bytes, float detail) {
    // Only the decoding and the fitting to the screen leave this thread: the content sources are read here, as
    // everywhere else.
    auto decode = [bytes = std::move(bytes), detail, screen = screenPixelsPerUnit] {
        Decoded decoded;
        PixelSize fileSize;
        std::string error;
        decoded.image = DecodeToScreen(bytes, detail, screen, fileSize, error);
        decoded.size = {static_cast<float>(fileSize.width), static_cast<float>(fileSize.height)};
        return decoded;
    };
    if (!decoders) {
        decoders = std::make_unique<Decoders>();
    }
    // The key must not be in the map yet: emplace would keep the old entry while the new job was
    // already queued. Both callers make sure of this through KeepReadingAhead.
    reading.emplace(key, Reading{decoders->Add(key, Decoders::Work(std::move(decode))), frames, assets.Generation()});
}

bool SpriteLibrary::StillReading(const std::string& key) const {
    const auto ahead = reading.find(key);
    // Waiting zero seconds merely asks for the state. A decoding that has failed counts as
    // finished, and an outdated reading as none, so nobody waits on either.
    return ahead != reading.end() && ahead->second.generation == assets.Generation() &&
           ahead->second.image.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

SpriteLibrary::Decoded SpriteLibrary::Take(std::map<std::string, Reading>::iterator ahead) {
    // Wanted while read ahead: its decoder's result is awaited, since decoding it here as well would spend the
    // main thread's time that the decoders are there to spare. One still queued goes next.
    decoders->Hurry(ahead->first);
    // Blocks until the decoder is done. A future gives its result once, so the entry is erased
    // right after and the iterator must not be used again.
    Decoded decoded = ahead->second.image.get();
    reading.erase(ahead);
    return decoded;
}

std::optional<render::Image> SpriteLibrary::TakeReadAhead(const std::string& key) {
    const auto ahead = CurrentReading(key);
    // Empty both when nothing was read ahead and when the decoding failed; the caller cannot tell
    // the two apart.
    return ahead != reading.end() ? Take(ahead).image : std::nullopt;
}

std::optional<render::Image> SpriteLibrary::Decode(const Assets::Found& file, float texelsPerUnit, PixelSize& fileSize,
                                                   std::string& error) const {
    const auto bytes = file.source != nullptr ? file.source->Read(file.relative) : std::nullopt;
    if (!bytes) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    return DecodeToScreen(*bytes, texelsPerUnit, screenPixelsPerUnit, fileSize, error);
}

void SpriteLibrary::Drop(std::map<std::string, Reading>::iterator ahead) {
    // The key lives in the map entry, so the job is cancelled before the entry is erased. If a
    // thread is already decoding it, erasing the future does not wait and the result is thrown
    // away.
    decoders->Cancel(ahead->first);
    reading.erase(ahead);
}

void SpriteLibrary::EndFrame() {
    // Lets go of the textures held for this frame; those that no sprite holds are freed here, and
    // the weak entries in textures expire.
    keptThisFrame.clear();
    ++frames;
    for (auto ahead = reading.begin(); ahead != reading.end();) {
        if (frames - ahead->second.frame > READ_AHEAD_FRAMES) {
            // The iterator steps on before Drop erases the entry it stood on; erasing from a map
            // leaves the other iterators valid.
            Drop(ahead++);
        } else {
            ++ahead;
        }
    }
}

bool SpriteLibrary::ReadingAhead(std::string_view logical) {
    const std::optional<std::string> canonical = Assets::Normalise(logical);
    const std::optional<std::string> picture = canonical ? PictureOf(*canonical) : std::nullopt;
    // A sprite without a picture is never being read, so a caller that waits for this to turn
    // false is not held up by a missing name.
    return picture && StillReading(*picture);
}

bool SpriteLibrary::ReadingAhead(const Template& scenery) {
    return std::ranges::any_of(scenery.Roots(), [this](const ObjectSpec& root) { return ReadingAhead(root); });
}

bool SpriteLibrary::ReadingAhead(const ObjectSpec& object) {
    for (const ComponentSpec& component : object.components) {
        for (const Attribute& attribute : component.attributes) {
            // Goes by the attribute's name, whichever component carries it. PrefetchAll uses the
            // same test, so what was prefetched for a template is also what is waited for.
            if (attribute.name == "sprite" && !attribute.value.empty() && attribute.value != "none" &&
                ReadingAhead(attribute.value)) {
                return true;
            }
        }
    }
    return std::ranges::any_of(object.children, [this](const ObjectSpec& child) { return ReadingAhead(child); });
}

void SpriteLibrary::Prefetch(const Template& scenery) {
    for (const ObjectSpec& root : scenery.Roots()) {
        PrefetchAll(root);
    }
}

void SpriteLibrary::PrefetchAll(const ObjectSpec& object) {
    for (const ComponentSpec& component : object.components) {
        for (const Attribute& attribute : component.attributes) {
            if (attribute.name == "sprite" && !attribute.value.empty() && attribute.value != "none") {
                Prefetch(attribute.value);
            }
        }
    }
    for (const ObjectSpec& child : object.children) {
        PrefetchAll(child);
    }
}

// Tries a live texture, then a reading ahead, then the file itself. The wanted detail counts in
// the last case alone: a texture or reading that exists keeps the detail it was decoded at.
std::shared_ptr<render::Texture> SpriteLibrary::Picture(const std::string& logical, Vec2& size, float texelsPerUnit) {
    if (auto found = textures.find(logical); found != textures.end()) {
        if (auto alive = found->second.texture.lock()) {
            size = found->second.size;
            // The strong reference carries the texture to the end of the frame even if its sprite
            // is dropped sooner, so another request in the same frame need not decode it again.
            keptThisFrame.insert_or_assign(logical, alive);
            return alive;
        }
    }
    std::optional<render::Image> image;
    if (auto ahead = CurrentReading(logical); ahead != reading.end()) {
        Decoded decoded = Take(ahead);
        image = std::move(decoded.image);
        size = decoded.size;
    }
    std::string error;
    if (!image) {
        // Not read ahead, or read ahead and failed: read here, where a failure is told.
        const auto file = assets.Find(logical, {".png"});
        if (!file) {
            return nullptr;
        }
        PixelSize fileSize;
        image = Decode(*file, texelsPerUnit, fileSize, error);
        size = {static_cast<float>(fileSize.width), static_cast<float>(fileSize.height)};
    }
    if (!image) {
        base::Log::Error("The picture " + logical + " cannot be read: " + error);
        return nullptr;
    }
    // The size is set by now, which is what lets a sprite load without a renderer. Nothing is
    // cached in this case.
    if (renderer == nullptr) {
        return nullptr;
    }
    auto texture = renderer->CreateTexture(*image);
    // The size is kept beside the weak reference, because a later hit must report it without
    // opening the file.
    textures[logical] = {texture, size};
    keptThisFrame.insert_or_assign(logical, texture);
    return texture;
}

}  // namespace engine::ui

namespace engine {

bool FieldTraits<ui::SpritePtr>::Parse(std::string_view text, ui::SpritePtr& value, FieldContext& context, int line) {
    if (text.empty() || text == "none") {
        value = nullptr;
        return true;
    }
    // False is returned for a path that cannot be normalised. A well-formed name without a sprite
    // is reported through the context and still returns true.
    if (!Assets::Normalise(text)) {
        return false;
    }
    ui::SpriteLibrary* library = ui::SpriteLibrary::CurrentOrNull();
    if (library == nullptr) {
        // Nothing to load from (a check without content): the path is taken as written.
        return true;
    }
    // Find is used rather than Get, which would log the missing sprite a second time, without the
    // template's line.
    value = library->Find(text);
    if (!value) {
        context.Error(line, "there is no sprite " + std::string(text));
    }
    return true;
}

}  // namespace engine
