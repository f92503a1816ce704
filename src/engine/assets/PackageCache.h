// The package cache: copies of content packages on disk, each kept under its name and a 128-bit key (a content
// digest, or a key made from a version number), so that several versions of a name can lie side by side. It lies
// in the cache folder, where wiping the local data removes it.
//
// A name picks a folder only through an escaped form, so no name can reach outside the cache.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/assets/ContentHash.h"

namespace engine {

class PackageCache {
public:
    // The cache's folder below the cache folder.
    static constexpr std::string_view FOLDER = "AssetBundleCache";

    explicit PackageCache(std::filesystem::path root);
    // The cache in the host's cache folder.
    static PackageCache OfHost(const class Host& host);

    const std::filesystem::path& Root() const { return root; }
    // Where the copy of that name and key lies, or would lie.
    std::filesystem::path PathOf(std::string_view name, const ContentHash& key) const;
    bool IsCached(std::string_view name, const ContentHash& key) const;
    // Moves a complete file into the cache as that copy; false when it cannot.
    bool Store(const std::filesystem::path& file, std::string_view name, const ContentHash& key) const;
    void Remove(std::string_view name, const ContentHash& key) const;
    // Removes every copy of the name but the one kept.
    void RemoveOtherVersions(std::string_view name, const ContentHash& kept) const;
    // Removes every copy of every name.
    void Clear() const;
    // A folder for downloads on their way in: inside the cache, on the same disk, so that storing is a rename.
    std::filesystem::path Incoming() const;

private:
    std::filesystem::path FolderOf(std::string_view name) const;

    std::filesystem::path root;
};

}  // namespace engine
