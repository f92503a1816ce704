// Builds the content packages: every folder content/packages/<group>/<name>/ is a content folder of its own
// (builtin/, art/, sound/) built as the built-in content is, then zipped as the package "<group>/<name>" with its
// assets under the resources root. Beside the packages it writes the manifest package (names, content hashes and
// dependencies) and, for every deployment's bucket, the boot files of both phone platforms. The zips are written
// with fixed times and order, so unchanged sources give the same content hashes.
//
// The packages and their manifest form a package set, written to a folder named by a short id of the set's
// content (out/<set>/StandaloneLinux/...); the boot files' address ends with that id, so a changed set has a new
// address and an unchanged one keeps its own. Earlier sets are removed.
//
// A package folder may hold a package.json: {"dependencies": ["game/library"]}.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/builder/Builder.h"
#include "tools/content/builder/Problem.h"

namespace content {

// The platform folder of the desktop build's packages; the manifest package is named after it.
inline constexpr std::string_view PACKAGE_PLATFORM = "StandaloneLinux";
// The root below which a package's assets lie.
inline constexpr std::string_view PACKAGE_ROOT = "assets/1 sunvara/resources/";

struct PackagesReport {
    int packages = 0;
    // The package set's id, its folder below the output: empty until the set is written.
    std::string set;
    std::vector<Problem> problems;

    bool Ok() const { return problems.empty(); }
};

// source is the content folder (packages/ and builtin/build/DeploymentConfig.json below it); staging keeps each
// package's built files between builds.
PackagesReport BuildPackages(const std::filesystem::path& source, const std::filesystem::path& out,
                             const std::filesystem::path& staging, const BuildOptions& options);

}  // namespace content
