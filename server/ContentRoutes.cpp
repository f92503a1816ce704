// Static content: the files of the content build's packages folder, streamed, never anything outside it.
#include <array>
#include <fstream>
#include <memory>

#include "base/Files.h"
#include "server/Routes.h"

namespace server {

namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;

constexpr std::array<std::pair<std::string_view, const char*>, 3> CONTENT_TYPES = {{
    {".json", "application/json"},
    {".zip", "application/zip"},
    {".png", "image/png"},
}};

const char* ContentType(const std::filesystem::path& file) {
    // Compared as written, so .PNG is sent as application/octet-stream.
    const std::string extension = file.extension().string();
    for (const auto& [known, type] : CONTENT_TYPES) {
        if (extension == known) return type;
    }
    return "application/octet-stream";
}

// The regular file the path names inside the root, links followed; nothing when it is not there or lies outside.
std::optional<std::filesystem::path> ContentFile(const std::filesystem::path& root, std::string_view relative) {
    const auto named = base::ResolveInside(root, relative);
    if (!named) return std::nullopt;
    std::error_code error;
    const auto file = std::filesystem::canonical(*named, error);
    const auto base = std::filesystem::canonical(root, error);
    // When only the first canonical call fails, the second clears the error, but file is then
    // empty and no regular file, so a missing file still gives nothing.
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // Compared name by name rather than as text: with the root /a/packages, a file in /a/packages2
    // differs at the root's last name and is refused.
    const auto [rootEnd, fileAt] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (rootEnd != base.end()) return std::nullopt;
    return file;
}

void Serve(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto file = ContentFile(context.options.contentFolder, request.matches[1].str());
    if (!file) return Refuse(response, 404, "not-found");
    // Shared because the provider below runs after Serve has returned.
    auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
    std::error_code error;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(*file, error));
    if (!*stream || error) return Refuse(response, 404, "not-found");
    // Looked up once, so that a fault changed midway does not garble only some of the chunks.
    const bool corrupt = context.faults->For(request.path) == Fault::Corrupt;
    response.set_content_provider(
        size, ContentType(*file),
        [stream, size, corrupt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            std::string chunk(std::min(length, CHUNK_BYTES), '\0');
            stream->seekg(static_cast<std::streamoff>(offset));
            stream->read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            // The file has shrunk or cannot be read any more; false ends the transfer, as the
            // promised length cannot be met.
            if (stream->gcount() <= 0) return false;
            chunk.resize(static_cast<std::size_t>(stream->gcount()));
            if (corrupt) {
                for (std::size_t at = 0; at < chunk.size(); ++at) {
                    if (offset + at >= size / 2) chunk[at] = static_cast<char>(~static_cast<unsigned char>(chunk[at]));
                }
            }
            return sink.write(chunk.data(), chunk.size());
        });
}

}  // namespace

void AddContentRoutes(httplib::Server& http, BackendContext& context) {
    BackendContext* shared = &context;
    http.Get(R"(/content/(.+))", [shared](const httplib::Request& request, httplib::Response& response) {
        Serve(*shared, request, response);
    });
}

}  // namespace server
