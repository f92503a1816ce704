/*
 * Serves assets straight out of a zip archive that stays open for the life of the package or until
 * Close. The constructor maps lowered entry names to archive indexes, and Read looks a path up
 * there and unpacks that one entry. Read, IsOpen and Close share a lock, so the archive cannot be
 * closed in the middle of a read. The static methods keep the list of loaded packages in the state
 * of the running world and do nothing with it when there is no world.
 */
#include "engine/assets/Package.h"

#include <algorithm>

#include <zip.h>

#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

struct LoadedList {
    std::vector<std::shared_ptr<Package>> packages;
};

// The list of the running world; none, and nothing loaded, without one.
LoadedList* List() {
    World* world = World::CurrentOrNull();
    return world != nullptr ? &world->State<LoadedList>() : nullptr;
}

// The text is copied into a string before zip_error_fini, because the message belongs to the error
// object.
std::string ZipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::shared_ptr<Package> Package::Open(std::string name, const std::filesystem::path& file, std::string& error,
                                       bool removeWhenClosed) {
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks on opening, so some damaged archives are refused here
    // rather than at a later read.
    zip* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        error = "cannot open the package " + file.string() + ": " + ZipError(code);
        // With removeWhenClosed the file is handed over even when opening fails: no package exists
        // to delete it later, so it goes now.
        if (removeWhenClosed) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
        return nullptr;
    }
    return std::shared_ptr<Package>(new Package(std::move(name), file, archive, removeWhenClosed));
}

Package::Package(std::string name, std::filesystem::path file, zip* archive, bool removeWhenClosed)
    : name(std::move(name)), file(std::move(file)), removeWhenClosed(removeWhenClosed), archive(archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // Names ending in "/" are folders, not assets. Of two names that differ only in case,
        // emplace keeps the first.
        if (entry != nullptr && *entry != '\0' && std::string_view(entry).back() != '/') {
            entries.emplace(base::ToLower(entry), static_cast<std::uint64_t>(i));
        }
    }
}

Package::~Package() {
    Close();
}

std::vector<std::string> Package::Files() const {
    std::vector<std::string> files;
    files.reserve(entries.size());
    for (const auto& [path, index] : entries) {
        files.push_back(path);
    }
    return files;
}

std::optional<std::string> Package::Read(const std::string& relative) const {
    const std::lock_guard lock(access);
    const auto entry = entries.find(base::ToLower(relative));
    // Close leaves the entries in place, so a closed package still lists its files but reads none
    // of them.
    if (archive == nullptr || entry == entries.end()) {
        return std::nullopt;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The unpacked size must be known, as it sets the buffer and later tells whether the entry was
    // read whole.
    if (zip_stat_index(archive, entry->second, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0) {
        return std::nullopt;
    }
    zip_file_t* opened = zip_fopen_index(archive, entry->second, 0);
    if (opened == nullptr) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(opened, bytes.data(), bytes.size());
    // Closing checks the entry's CRC once it has been read whole.
    const bool intact = zip_fclose(opened) == 0 && read == static_cast<zip_int64_t>(bytes.size());
    if (!intact) {
        base::Log::Warning("The package " + name + " has a damaged asset: " + relative);
        return std::nullopt;
    }
    return bytes;
}

bool Package::IsOpen() const {
    const std::lock_guard lock(access);
    return archive != nullptr;
}

// May be called repeatedly; the destructor calls it again after an explicit Close, and the null
// archive makes that a no-op.
void Package::Close() {
    const std::lock_guard lock(access);
    if (archive == nullptr) {
        return;
    }
    // Discarding frees the archive without writing anything back, which suits one opened for
    // reading.
    zip_discard(archive);
    archive = nullptr;
    if (removeWhenClosed) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

std::vector<std::shared_ptr<Package>> Package::Loaded() {
    LoadedList* list = List();
    // Hands out a copy, so a caller can load or unload packages while walking it.
    return list != nullptr ? list->packages : std::vector<std::shared_ptr<Package>>{};
}

std::shared_ptr<Package> Package::FindLoaded(std::string_view name) {
    LoadedList* list = List();
    if (list == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(list->packages.begin(), list->packages.end(),
                                    [&](const auto& package) { return package->Name() == name; });
    return found != list->packages.end() ? *found : nullptr;
}

void Package::AddLoaded(std::shared_ptr<Package> package) {
    LoadedList* list = List();
    if (list == nullptr || !package) {
        return;
    }
    // The replaced package is dropped from the list but not closed, so whoever still holds it can
    // go on reading. The new one goes to the end.
    std::erase_if(list->packages, [&](const auto& loaded) { return loaded->Name() == package->Name(); });
    list->packages.push_back(std::move(package));
}

void Package::Unload(const std::shared_ptr<Package>& package, bool unloadAllLoadedObjects) {
    if (!package) {
        return;
    }
    if (LoadedList* list = List()) {
        // Compares the pointer, not the name: a newer package that took the same name stays on the
        // list.
        std::erase(list->packages, package);
    }
    if (unloadAllLoadedObjects) {
        package->Close();
    }
}

}  // namespace engine
