#include "engine/assets/PackageWriter.h"

#include <sys/stat.h>
#include <zip.h>

namespace engine {

namespace {

// 2020-01-01 00:00 in the zip's own date and time fields, set as they stand so that no machine's time zone
// changes them. Any fixed time will do, but the format holds none before 1980.
constexpr zip_uint16_t FIXED_DOS_TIME = 0;
constexpr zip_uint16_t FIXED_DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint32_t FILE_MODE = S_IFREG | 0644;

zip_source_t* SourceOf(zip_t* archive, const PackageEntry& entry) {
    if (const auto* bytes = std::get_if<std::string>(&entry.content)) {
        return zip_source_buffer(archive, bytes->data(), bytes->size(), 0);
    }
    return zip_source_file(archive, std::get<std::filesystem::path>(entry.content).c_str(), 0, -1);
}

std::string Describe(zip_t* archive) {
    return zip_strerror(archive);
}

}  // namespace

std::string WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries) {
    const std::filesystem::path temporary = file.string() + ".writing";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr) {
        return "cannot create " + temporary.string();
    }
    for (const PackageEntry& entry : entries) {
        zip_source_t* source = SourceOf(archive, entry);
        const zip_int64_t index =
            source != nullptr ? zip_file_add(archive, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            std::string error = "cannot add " + entry.path + ": " + Describe(archive);
            zip_source_free(source);
            zip_discard(archive);
            return error;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9);
        zip_file_set_dostime(archive, at, FIXED_DOS_TIME, FIXED_DOS_DATE, 0);
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, FILE_MODE << 16);
    }
    if (zip_close(archive) != 0) {
        std::string error = "cannot write " + file.string() + ": " + Describe(archive);
        zip_discard(archive);
        std::filesystem::remove(temporary, ignored);
        return error;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return error ? "cannot write " + file.string() + ": " + error.message() : std::string();
}

}  // namespace engine
