// The content sources as the builder sees them: the files under builtin/ (story scripts apart), the pictures
// under art/ folder by folder, and the sound descriptions under sound/. Lists are sorted, so that every build walks
// them alike.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/builder/Variants.h"

namespace content {

struct CopySource {
    std::filesystem::path file;
    std::string relative;  // the output path below the output folder, with '/'
};

struct SpriteSource {
    std::filesystem::path svg;
    VariantTable variants;  // its colour table, beside it or shared by its folder; none without variants
    std::string name;       // the file's stem
};

struct ArtFolder {
    std::filesystem::path folder;
    std::string logical;                 // the folder below art/, with '/'; empty for art/ itself
    std::filesystem::path atlasOptions;  // its atlas.json, or empty when its pictures stand alone
    std::vector<SpriteSource> sprites;

    bool IsAtlas() const { return !atlasOptions.empty(); }
    // The logical path of a picture of this folder.
    std::string LogicalPath(const std::string& name) const;
};

struct SoundSource {
    std::filesystem::path file;
    std::string name;  // the path below sound/ without the extension
};

// A story script under builtin/, compiled into the script asset at its own logical path.
struct ScriptSource {
    std::filesystem::path file;
    std::string logical;  // the path below builtin/ without the extension
};

struct Sources {
    std::filesystem::path root;
    std::vector<CopySource> builtin;
    std::vector<ScriptSource> scripts;
    std::vector<ArtFolder> art;
    std::vector<SoundSource> sounds;
};

// Throws a ContentError when the root is not a folder.
Sources ScanSources(const std::filesystem::path& root);

// The path below the folder, with '/', and the path without its extension.
std::string RelativeGeneric(const std::filesystem::path& file, const std::filesystem::path& folder);
std::string WithoutExtension(const std::string& relative);

}  // namespace content
