#include "server/Folders.h"

namespace server {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

std::filesystem::path DefaultContentFolder() {
    return ProgramFolder().parent_path() / "packages";
}

std::filesystem::path DefaultRemoteFolder() {
    const auto inTree = ProgramFolder().parent_path().parent_path() / "content" / "remote";
    std::error_code error;
    return std::filesystem::is_directory(inTree, error) ? inTree : std::filesystem::path("content/remote");
}

BackendOptions DefaultBackendOptions(std::filesystem::path dataFolder) {
    return {std::move(dataFolder), DefaultContentFolder(), DefaultRemoteFolder(), 0};
}

}  // namespace server
