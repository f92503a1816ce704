#include "engine/assets/PackageWriter.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "base/Files.h"

namespace engine {

namespace {

// 2020-01-01 00:00 in the zip's own date and time fields, set as they stand so that no machine's time zone
// changes them. Any fixed time will do, but the format holds none before 1980.
constexpr zip_uint16_t FIXED_DOS_TIME = 0;
constexpr zip_uint16_t FIXED_DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr mode_t PACKAGE_MODE = 0644;
constexpr zip_uint32_t FILE_MODE = S_IFREG | PACKAGE_MODE;

// The bytes of every entry, kept until the zip is closed: the zip reads its sources only then.
class EntryBytes {
public:
    explicit EntryBytes(std::size_t count) { files.reserve(count); }

    // The entry's bytes, or nullptr with the reason when its file cannot be read.
    const std::string* Of(const PackageEntry& entry, std::string& reason) {
        if (const auto* bytes = std::get_if<std::string>(&entry.content)) {
            return bytes;
        }
        const auto& file = std::get<std::filesystem::path>(entry.content);
        errno = 0;
        std::optional<std::string> read = base::ReadFile(file);
        if (!read || !std::filesystem::is_regular_file(file)) {
            reason = "cannot read " + file.string() + ": " + (errno != 0 ? std::strerror(errno) : "not a file");
            return nullptr;
        }
        // Reserved for every entry, so that no earlier one moves.
        return &files.emplace_back(std::move(*read));
    }

private:
    std::vector<std::string> files;
};

// Adds one entry with the fixed time and attributes; the reason when it cannot.
std::string Add(zip_t* archive, const PackageEntry& entry, EntryBytes& bytes) {
    std::string reason;
    const std::string* content = bytes.Of(entry, reason);
    if (content == nullptr) {
        return "cannot add " + entry.path + ": " + reason;
    }
    zip_source_t* source = zip_source_buffer(archive, content->data(), content->size(), 0);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(archive, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        return "cannot add " + entry.path + ": " + zip_strerror(archive);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9);
    zip_file_set_dostime(archive, at, FIXED_DOS_TIME, FIXED_DOS_DATE, 0);
    zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, FILE_MODE << 16);
    return {};
}

}  // namespace

std::string WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries) {
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    // An empty file of this writer's own, which the zip fills in place.
    std::string temporary;
    const int descriptor = base::CreateTemporaryBeside(file, temporary);
    if (descriptor < 0) {
        return "cannot create a temporary file beside " + file.string() + ": " + std::strerror(errno);
    }
    // The zip keeps the mode of the file it replaces: a package is read by whoever serves or plays it.
    ::fchmod(descriptor, PACKAGE_MODE);
    ::close(descriptor);
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        std::filesystem::remove(temporary, ignored);
        return "cannot create " + temporary;
    }
    EntryBytes bytes(entries.size());
    for (const PackageEntry& entry : entries) {
        if (std::string error = Add(archive, entry, bytes); !error.empty()) {
            zip_discard(archive);
            std::filesystem::remove(temporary, ignored);
            return error;
        }
    }
    if (zip_close(archive) != 0) {
        std::string error = "cannot write " + file.string() + ": " + zip_strerror(archive);
        zip_discard(archive);
        std::filesystem::remove(temporary, ignored);
        return error;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return "cannot write " + file.string() + ": " + error.message();
    }
    return {};
}

}  // namespace engine
