#include "engine/host/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include "base/Log.h"

namespace engine {

namespace {

constexpr std::string_view APPLICATION_FOLDER = "sunvara";

std::filesystem::path HomeFolder(const Folders::Lookup& environment) {
    if (auto home = environment("HOME"); home && !home->empty()) {
        return *home;
    }
    // A process started without HOME (a service, a bare container) still has an account.
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
        return account->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

// An XDG base directory: the variable when it holds an absolute path, else the fallback under the home folder.
std::filesystem::path BaseFolder(const Folders::Lookup& environment, std::string_view variable,
                                 const std::filesystem::path& underHome) {
    if (auto value = environment(variable); value && std::filesystem::path(*value).is_absolute()) {
        return *value;
    }
    return HomeFolder(environment) / underHome;
}

const std::filesystem::path& Created(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        base::Log::Warning("Cannot create the folder " + folder.string() + ": " + error.message());
    }
    return folder;
}

}  // namespace

Folders::Folders(std::optional<std::filesystem::path> dataOption, const Lookup& environment) {
    if (dataOption) {
        // Absolute, so that a later change of the working folder moves nothing.
        data = std::filesystem::absolute(*dataOption).lexically_normal();
        if (data.filename().empty()) {
            data = data.parent_path();  // "dir/" names the same folder as "dir"
        }
        cache = data / "cache";
        return;
    }
    data = BaseFolder(environment, "XDG_DATA_HOME", ".local/share") / APPLICATION_FOLDER;
    cache = BaseFolder(environment, "XDG_CACHE_HOME", ".cache") / APPLICATION_FOLDER;
}

std::filesystem::path Folders::Data() const {
    return Created(data);
}

std::filesystem::path Folders::Cache() const {
    return Created(cache);
}

}  // namespace engine
