/*
 * Keeps package files on disk as root/"n" + escaped name/key + ".pkg", with a separate folder for
 * incoming files. The object holds nothing but the root, and each query goes to the file system,
 * so two caches over one root see the same files. Failures do not throw here: Store reports them
 * as false, while the removals pass over them.
 */
#include "engine/assets/PackageCache.h"

#include "engine/host/Host.h"

namespace engine {

namespace {

constexpr std::string_view EXTENSION = ".pkg";
constexpr std::string_view INCOMING = ".incoming";

// Letters, digits, "-" and "_" stand for themselves; everything else (the "/" of "game/library", a ".") is
// written as "%" and two hexadecimal digits, so an escaped name is one plain folder name.
std::string Escape(std::string_view name) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : name) {
        // Unsigned, because a negative char would index DIGITS below its start. The "/" is 0x2F
        // and becomes "%2F"; "%" itself becomes "%25", so two different names never share an
        // escaped form.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (plain) {
            escaped += c;
        } else {
            escaped += '%';
            escaped += DIGITS[byte >> 4];
            escaped += DIGITS[byte & 0x0F];
        }
    }
    return escaped;
}

}  // namespace

PackageCache::PackageCache(std::filesystem::path root) : root(std::move(root)) {}

PackageCache PackageCache::OfHost(const Host& host) {
    return PackageCache(host.CacheFolder() / FOLDER);
}

std::filesystem::path PackageCache::FolderOf(std::string_view name) const {
    return root / ("n" + Escape(name));  // the letter keeps an escaped name from reading as the incoming folder
}

std::filesystem::path PackageCache::PathOf(std::string_view name, const ContentHash& key) const {
    return FolderOf(name) / (key.Hex() + std::string(EXTENSION));
}

bool PackageCache::IsCached(std::string_view name, const ContentHash& key) const {
    std::error_code error;
    // PathOf gives a path for an empty name too, so that case is refused explicitly.
    return !name.empty() && std::filesystem::is_regular_file(PathOf(name, key), error);
}

bool PackageCache::Store(const std::filesystem::path& file, std::string_view name, const ContentHash& key) const {
    const std::filesystem::path target = PathOf(name, key);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // Moves the file instead of copying it, so the caller's path is gone on success. If the folder
    // could not be made, the rename fails as well and its error is the one reported. A rename does
    // not cross file systems; Incoming lies under the same root as the target.
    std::filesystem::rename(file, target, error);
    return !error;
}

void PackageCache::Remove(std::string_view name, const ContentHash& key) const {
    std::error_code error;
    std::filesystem::remove(PathOf(name, key), error);
}

void PackageCache::RemoveOtherVersions(std::string_view name, const ContentHash& kept) const {
    // Files are compared by name alone, and the kept one need not exist: if it is absent, the
    // other files in the folder still go.
    const std::filesystem::path keptFile = PathOf(name, kept).filename();
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(FolderOf(name), error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->path().filename() != keptFile) {
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void PackageCache::Clear() const {
    std::error_code error;
    // This takes the incoming folder too. Store and Incoming create their folders again when next
    // called.
    std::filesystem::remove_all(root, error);
}

std::filesystem::path PackageCache::Incoming() const {
    std::filesystem::path folder = root / INCOMING;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

}  // namespace engine
