/*
 * Finds or makes the textures of atlas pages and remembers them by weak reference, so the callers'
 * shared pointers decide how long each one lives. Load turns a file into a key and goes through
 * Get, which runs Decode only when no live texture is recorded under that key. ReadAhead queues
 * the same file in the sprite library under the same key, which is how Decode finds the finished
 * picture later. Without a current interface no page file can be turned into a texture.
 */
#include "engine/skeleton/PageCache.h"

#include <array>

#include "base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"

namespace engine::skeleton {

namespace {

// Pages are made for the renderer the interface draws with, also when they load outside a draw, fitted to the
// screen its sprite library knows.
ui::UiSystem* Interface() {
    return ui::UiSystem::CurrentOrNull();
}

render::Renderer* PageRenderer() {
    const ui::UiSystem* interface = Interface();
    return interface != nullptr ? interface->GetRenderer() : nullptr;
}

std::shared_ptr<render::Texture> Decode(const Assets::Found& file, float texelsPerUnit) {
    render::Renderer* renderer = PageRenderer();
    if (renderer == nullptr) {
        base::Log::Error("No renderer to load the skeleton page " + file.relative);
        return nullptr;
    }
    // Interface() is not null here: PageRenderer can only have found a renderer through it.
    ui::SpriteLibrary& sprites = Interface()->Sprites();
    std::optional<render::Image> image = sprites.TakeReadAhead(PageCache::Key(file));
    // Stays empty unless the decoding below fills it, which happens only when nothing was taken
    // from the read-ahead.
    std::string error;
    if (!image) {
        PixelSize fileSize;
        image = sprites.Decode(file, texelsPerUnit, fileSize, error);
    }
    if (!image) {
        base::Log::Error("The skeleton page " + file.relative + " cannot be read: " + error);
        return nullptr;
    }
    return renderer->CreateTexture(*image);
}

}  // namespace

PageCache& PageCache::Shared() {
    return World::Current().State<PageCache>();
}

std::string PageCache::Key(const Assets::Found& file) {
    return file.source->Name() + ":" + file.relative;
}

std::shared_ptr<render::Texture> PageCache::Get(std::string_view key, const Loader& load) {
    auto found = pages.find(key);
    if (found != pages.end()) {
        if (std::shared_ptr<render::Texture> live = found->second.lock()) {
            return live;
        }
    }
    std::shared_ptr<render::Texture> loaded = load(key);
    // Failed attempts count too, since the null result is tested only afterwards.
    ++loads;
    if (loaded == nullptr) {
        return nullptr;
    }
    // An expired entry is reused in place. Entries are not erased when their texture dies, so the
    // map grows with the distinct keys loaded, not with the pages alive.
    if (found != pages.end()) {
        found->second = loaded;
    } else {
        pages.emplace(std::string(key), loaded);
    }
    return loaded;
}

std::shared_ptr<render::Texture> PageCache::Load(const Assets::Found& file, float texelsPerUnit) {
    if (file.source == nullptr) {
        return nullptr;
    }
    // The loader refers to file, which outlives it because Get runs the loader before returning
    // and does not store it. texelsPerUnit is not part of the key, so a page still held is
    // returned at the size it was first made.
    return Get(Key(file), [&file, texelsPerUnit](std::string_view) { return Decode(file, texelsPerUnit); });
}

std::shared_ptr<render::Texture> PageCache::Load(std::string_view logical, float texelsPerUnit) {
    const Assets* assets = Assets::CurrentOrNull();
    const auto file = assets != nullptr ? assets->Find(logical, {".png"}) : std::nullopt;
    if (!file) {
        base::Log::Error("The skeleton page " + std::string(logical) + " is missing");
        return nullptr;
    }
    return Load(*file, texelsPerUnit);
}

std::shared_ptr<render::Texture> PageCache::Black() {
    if (std::shared_ptr<render::Texture> live = black.lock()) {
        return live;
    }
    render::Renderer* renderer = PageRenderer();
    constexpr std::array<std::uint8_t, 4> BLACK{0, 0, 0, 255};
    std::shared_ptr<render::Texture> made =
        renderer != nullptr ? renderer->CreateTexture(PixelSize{1, 1}, BLACK) : nullptr;
    // Storing null leaves the weak pointer expired, so the next call tries again.
    black = made;
    return made;
}

void PageCache::ReadAhead(const Assets::Found& file, float texelsPerUnit) {
    ui::UiSystem* interface = Interface();
    if (file.source == nullptr || interface == nullptr) {
        return;
    }
    const std::string key = Key(file);
    if (!Holds(key)) {
        interface->Sprites().ReadAhead(key, file, texelsPerUnit);
    }
}

bool PageCache::ReadAheadAgain(const std::string& key) {
    ui::UiSystem* interface = Interface();
    // A page already held answers true first, without an interface and without touching the sprite
    // library.
    return Holds(key) || (interface != nullptr && interface->Sprites().KeepReadingAhead(key));
}

bool PageCache::ReadingAhead(const std::string& key) const {
    const ui::UiSystem* interface = Interface();
    return interface != nullptr && interface->Sprites().StillReading(key);
}

bool PageCache::Holds(std::string_view key) const {
    const auto found = pages.find(key);
    // An entry alone proves nothing, since it outlasts its texture.
    return found != pages.end() && !found->second.expired();
}

int PageCache::LivePages() const {
    int live = 0;
    for (const auto& [name, page] : pages) {
        live += page.expired() ? 0 : 1;
    }
    return live;
}

}  // namespace engine::skeleton
