/*
 * Sorts the files under the root's builtin/, art/ and sound/ folders into the lists of Sources,
 * going by extension and file name. FilesBelow supplies a sorted walk for all three. Under
 * builtin/ whatever is not a script is listed for copying, while art/ and sound/ refuse a file
 * they do not know. Variant tables are matched to sprites once a folder's pictures have been
 * gathered.
 */
#include "tools/content/builder/Sources.h"

#include <algorithm>
#include <map>

#include "tools/content/builder/Problem.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view VARIANTS_SUFFIX = ".variants.json";
constexpr std::string_view SHARED_VARIANTS = "variants.json";
constexpr std::string_view ATLAS_OPTIONS = "atlas.json";
constexpr std::string_view SCRIPT_EXTENSION = ".story";

// The lengths are compared first, since the subtraction would wrap round for a text shorter than
// the ending.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Every regular file below the folder, sorted; hidden files (editor swap files, .DS_Store) are not sources.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    // A missing folder counts as an empty one, so a root without sound/ still scans.
    if (!fs::is_directory(folder)) {
        return files;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.')) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration comes in no set order; sorting makes the walk repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<ArtFolder> ScanArt(const fs::path& art) {
    // Keyed by path, so the folders come out in order too. One that holds no files directly gets
    // no entry.
    std::map<fs::path, ArtFolder> folders;
    for (const fs::path& file : FilesBelow(art)) {
        const fs::path folder = file.parent_path();
        ArtFolder& entry = folders[folder];
        entry.folder = folder;
        entry.logical = folder == art ? std::string() : RelativeGeneric(folder, art);
        if (file.filename() == ATLAS_OPTIONS) {
            entry.atlasOptions = file;
        } else if (file.extension() == ".svg") {
            // The variants stay empty here and are filled in below, from tables built once per
            // folder.
            entry.sprites.push_back({file, {}, file.stem().string()});
        } else if (file.filename() != SHARED_VARIANTS && !EndsWith(file.filename().string(), VARIANTS_SUFFIX)) {
            throw ContentError(file, 0,
                               "is not a picture source (art/ holds .svg files, their .variants.json, a shared "
                               "variants.json and atlas.json)");
        }
    }
    std::vector<ArtFolder> result;
    for (auto& [path, folder] : folders) {
        const FolderVariants tables(path);
        for (SpriteSource& sprite : folder.sprites) sprite.variants = tables.Find(sprite.name);
        result.push_back(std::move(folder));
    }
    return result;
}

}  // namespace

std::string ArtFolder::LogicalPath(const std::string& name) const {
    // Star in ui/icons becomes "ui/icons/star"; in art/ itself it stays "star", with no leading
    // slash.
    return logical.empty() ? name : logical + "/" + name;
}

std::string RelativeGeneric(const fs::path& file, const fs::path& folder) {
    // Works on the path text alone, without asking the disk, so both paths must be written from
    // the same base.
    return file.lexically_relative(folder).generic_string();
}

std::string WithoutExtension(const std::string& relative) {
    const std::size_t slash = relative.rfind('/');
    const std::size_t dot = relative.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" is returned unchanged, while
    // "a.b/c.json" becomes "a.b/c".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return relative;
    }
    return relative.substr(0, dot);
}

Sources ScanSources(const fs::path& root) {
    if (!fs::is_directory(root)) {
        throw ContentError(root, 0, "is not a folder");
    }
    Sources sources;
    sources.root = root;
    for (const fs::path& file : FilesBelow(root / "builtin")) {
        const std::string relative = RelativeGeneric(file, root / "builtin");
        if (file.extension() == SCRIPT_EXTENSION) {
            sources.scripts.push_back({file, WithoutExtension(relative)});
        } else {
            // Copied files keep their extension, unlike scripts and sounds, whose names drop it.
            sources.builtin.push_back({file, relative});
        }
    }
    sources.art = ScanArt(root / "art");
    for (const fs::path& file : FilesBelow(root / "sound")) {
        if (file.extension() != ".json") {
            throw ContentError(file, 0, "is not a sound description (sound/ holds .json files)");
        }
        sources.sounds.push_back({file, WithoutExtension(RelativeGeneric(file, root / "sound"))});
    }
    return sources;
}

}  // namespace content
