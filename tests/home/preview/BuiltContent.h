// Where the home's picture tests find the game as it is built: the content folder and the staged packages beside
// this test program, and the shipped catalogue among them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Files.h"

namespace core::testing {

// The build folder that holds this test program, found from the program's own path.
inline std::filesystem::path BuildFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path();
}

inline std::filesystem::path Staged(std::string_view package) {
    return BuildFolder() / "packages.staging" / "game" / package;
}

inline bool HasBuiltContent() {
    return std::filesystem::exists(BuildFolder() / "content" / "ui" / "atlas.json") &&
           std::filesystem::exists(Staged("library") / "Books" / "library.json");
}

inline std::string ShippedCatalogue() {
    return base::ReadFile(Staged("library") / "Books" / "library.json").value_or("{}");
}

}  // namespace core::testing
