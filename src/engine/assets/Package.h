// A content package: a zip file of assets, opened from the package cache or from a download, and read in place
// (an asset is read when asked for, so a large package costs no memory). It lists its asset paths in lower case,
// as the content build writes them, and finds them in any case.
//
// The loaded packages of the running world are kept in one list. Unloading takes a package off it; unloading
// with its loaded objects also closes it, so that what still holds it reads nothing more, while unloading
// without them leaves it readable by whoever still holds it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"

struct zip;

namespace engine {

class Package : public AssetSource {
public:
    // Nothing, with the reason in error, when the file is no zip. A package opened with removeWhenClosed deletes
    // its file once it is closed or dropped: the file of a download that was not cached.
    static std::shared_ptr<Package> Open(std::string name, const std::filesystem::path& file, std::string& error,
                                         bool removeWhenClosed = false);
    ~Package() override;
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    const std::string& Name() const override { return name; }
    // The lower-case asset paths.
    std::vector<std::string> Files() const override;
    std::optional<std::string> Read(const std::string& relative) const override;
    std::optional<std::filesystem::path> LocalPath(const std::string&) const override { return std::nullopt; }

    const std::filesystem::path& File() const { return file; }
    bool IsOpen() const;
    void Close();

    // The loaded packages of the running world, in loading order.
    static std::vector<std::shared_ptr<Package>> Loaded();
    static std::shared_ptr<Package> FindLoaded(std::string_view name);
    // Adds a package to the loaded list, replacing one of the same name.
    static void AddLoaded(std::shared_ptr<Package> package);
    // Takes it off the list; with its loaded objects, also closes it.
    static void Unload(const std::shared_ptr<Package>& package, bool unloadAllLoadedObjects);

private:
    Package(std::string name, std::filesystem::path file, zip* archive, bool removeWhenClosed);

    std::string name;
    std::filesystem::path file;
    bool removeWhenClosed;
    mutable std::mutex access;  // the archive is read from the main thread, but opened on a worker
    zip* archive;
    std::map<std::string, std::uint64_t> entries;  // lower-case path to the archive's index
};

}  // namespace engine
