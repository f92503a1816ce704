/*
 * Gathers the logical paths of the sources into one map for each kind, where templates can be
 * looked up. Of goes through the built-in files, the art and the sounds, and passes each name to
 * Add, which rejects a repeat within its kind. AddBeneath is for afterwards: it fills in names
 * without complaint, and an Add of the same name after it would throw.
 */
#include "tools/content/builder/ContentIndex.h"

#include <algorithm>
#include <array>

#include "base/Text.h"
#include "tools/content/builder/ArtBuild.h"
#include "tools/content/builder/Problem.h"

namespace content {

namespace {

constexpr std::array<std::string_view, 3> PICTURE_EXTENSIONS{".png", ".jpg", ".jpeg"};

}  // namespace

ContentIndex ContentIndex::Of(const Sources& sources) {
    ContentIndex index;
    for (const CopySource& file : sources.builtin) {
        // Extensions ignore case as well. Since they are dropped from the name, a.png and a.jpg in
        // one folder clash; files of other types get no name.
        const std::string extension = base::LowerAscii(file.file.extension().string());
        if (extension == ".xml") {
            index.Add(Kind::TEMPLATE, WithoutExtension(file.relative), file.file);
        } else if (std::find(PICTURE_EXTENSIONS.begin(), PICTURE_EXTENSIONS.end(), extension) !=
                   PICTURE_EXTENSIONS.end()) {
            index.Add(Kind::SPRITE, WithoutExtension(file.relative), file.file);
        }
    }
    for (const ArtFolder& folder : sources.art) {
        for (const SpriteSource& sprite : folder.sprites) {
            // One SVG may yield several names, all traced to the same file.
            for (const std::string& name : SpriteNames(folder, sprite)) index.Add(Kind::SPRITE, name, sprite.svg);
        }
    }
    for (const SoundSource& sound : sources.sounds) index.Add(Kind::SOUND, sound.name, sound.file);
    return index;
}

void ContentIndex::Add(Kind kind, const std::string& logical, const std::filesystem::path& source) {
    const auto [at, added] = names[static_cast<std::size_t>(kind)].emplace(base::LowerAscii(logical), source);
    if (!added) {
        throw ContentError(
            source, 0,
            "yields \"" + logical + "\", which " + at->second.string() + " yields already (logical paths ignore case)");
    }
}

void ContentIndex::AddBeneath(const ContentIndex& beneath) {
    for (std::size_t kind = 0; kind < names.size(); ++kind) {
        names[kind].insert(beneath.names[kind].begin(), beneath.names[kind].end());
    }
}

bool ContentIndex::Has(Kind kind, std::string_view logical) const {
    return names[static_cast<std::size_t>(kind)].contains(base::LowerAscii(logical));
}

}  // namespace content
