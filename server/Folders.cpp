/*
 * Derives the default folders from where the running program lies, not from the directory it was
 * started in.
 */
#include "server/Folders.h"

namespace server {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the working directory stands in for the program's folder.
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

std::filesystem::path DefaultContentFolder() {
    return ProgramFolder().parent_path() / "packages";
}

std::filesystem::path DefaultRemoteFolder() {
    return ProgramFolder().parent_path() / "remote";
}

BackendOptions DefaultBackendOptions(std::filesystem::path dataFolder) {
    return {std::move(dataFolder), DefaultContentFolder(), DefaultRemoteFolder(), 0};
}

}  // namespace server
