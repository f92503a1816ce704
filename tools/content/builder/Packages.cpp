#include "tools/content/builder/Packages.h"

#include <algorithm>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/PackageManifest.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content/builder/Manifest.h"
#include "tools/content/builder/Output.h"

namespace content {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view DEPLOYMENTS = "builtin/build/DeploymentConfig.json";
constexpr std::string_view PLATFORM_PLACEHOLDER = "{platform}";
constexpr std::string_view BOOT_PLATFORMS[] = {"Android", "iOS"};
constexpr std::uintmax_t KILOBYTE = 1024;
// Hexadecimal digits of the package set's hash that name its folder and end its address.
constexpr std::size_t SET_ID_DIGITS = 8;
// Where a set is written before its id is known; it then moves to the folder named by the id.
constexpr std::string_view INCOMING_SET = ".incoming";
// The game fetches the pictures of remote banners by name from the server-data base + "banners/": the banner
// package's pictures are served there too.
constexpr std::string_view BANNER_PACKAGE = "game/banners";
constexpr std::string_view BANNER_FOLDER = "banners";
// The testers' variable list of each book, fetched from the served "config_tools/<book>/" folder; the served copy
// is the book's built-in one.
constexpr std::string_view BOOKS_FOLDER = "builtin/Books/BooksData";
constexpr std::string_view VARIABLE_LIST = "debugVarInfo.json";
constexpr std::string_view VARIABLE_LIST_FOLDER = "config_tools";

struct PackageSource {
    std::string name;  // "game/library"
    fs::path folder;
};

struct BuiltPackage {
    std::string name;
    engine::ContentHash hash;
    std::int64_t kb = 0;
    std::vector<std::string> dependencies;
};

std::vector<fs::path> Folders(const fs::path& parent) {
    std::vector<fs::path> folders;
    std::error_code error;
    for (auto it = fs::directory_iterator(parent, error); !error && it != fs::directory_iterator(); ++it) {
        if (it->is_directory()) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::vector<PackageSource> ScanPackages(const fs::path& root) {
    std::vector<PackageSource> packages;
    for (const fs::path& group : Folders(root)) {
        for (const fs::path& folder : Folders(group)) {
            packages.push_back({group.filename().string() + "/" + folder.filename().string(), folder});
        }
    }
    return packages;
}

std::vector<std::string> Dependencies(const PackageSource& package) {
    const fs::path file = package.folder / "package.json";
    std::vector<std::string> dependencies;
    if (!fs::exists(file)) {
        return dependencies;
    }
    const auto json = base::Json::TryParse(base::ReadFile(file).value_or(""));
    const base::Json* listed = json ? json->Find("dependencies") : nullptr;
    if (listed == nullptr || !listed->IsArray()) {
        throw ContentError(file, 0, "needs a list \"dependencies\" of package names");
    }
    for (const base::Json& item : listed->Items()) dependencies.push_back(item.AsString());
    return dependencies;
}

// Every built file below the staging folder but the builder's own record, by its asset path.
std::vector<engine::PackageEntry> Entries(const fs::path& staged) {
    std::vector<engine::PackageEntry> entries;
    std::set<std::string> seen;
    for (auto it = fs::recursive_directory_iterator(staged); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().filename() == Manifest::FILE_NAME) continue;
        const std::string path =
            std::string(PACKAGE_ROOT) + base::ToLower(fs::relative(it->path(), staged).generic_string());
        if (!seen.insert(path).second) {
            throw ContentError(it->path(), 0, "has the same path as another file but for the letter case");
        }
        entries.push_back({path, it->path()});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return entries;
}

BuiltPackage Zip(const PackageSource& package, const fs::path& staged, const fs::path& file) {
    const std::string error = engine::WritePackage(file, Entries(staged));
    if (!error.empty()) {
        throw ContentError(file, 0, error);
    }
    const auto hash = engine::ContentHash::OfFile(file);
    if (!hash) {
        throw ContentError(file, 0, "cannot be read back");
    }
    const auto size = fs::file_size(file);
    return {package.name, *hash, static_cast<std::int64_t>((size + KILOBYTE - 1) / KILOBYTE), Dependencies(package)};
}

std::string ReplacePlatform(std::string name, std::string_view platform) {
    const std::string folded = base::ToLower(name);
    const std::size_t at = folded.find(PLATFORM_PLACEHOLDER);
    if (at != std::string::npos) {
        name.replace(at, PLATFORM_PLACEHOLDER.size(), platform);
    }
    return name;
}

bool StaysInside(std::string_view relative) {
    return !relative.empty() && relative.front() != '/' && relative.find("..") == std::string_view::npos;
}

// The set's address: the deployment's content address with the set's id as its last segment, which the game
// shows as the package-set version and compares to find a newer set.
std::string SetAddress(std::string contentUrl, std::string_view setId) {
    while (contentUrl.ends_with('/')) contentUrl.pop_back();
    return contentUrl + "/" + std::string(setId);
}

void WriteBootFiles(const fs::path& source, const fs::path& out, const std::vector<BuiltPackage>& built,
                    const engine::ContentHash& setHash, std::string_view setId) {
    const fs::path config = source / DEPLOYMENTS;
    const auto json = base::Json::TryParse(base::ReadFile(config).value_or(""));
    const base::Json* deployments = json ? json->Find("Deployments") : nullptr;
    if (deployments == nullptr || !deployments->IsObject()) {
        throw ContentError(config, 0, "needs the object \"Deployments\" to name the boot files");
    }
    base::Json assets = base::Json::Array();
    for (const BuiltPackage& package : built) {
        assets.Push(base::Json::Object().Set("file", package.name).Set("kb", package.kb));
    }
    for (const auto& [id, deployment] : deployments->Members()) {
        const base::Json& environment = deployment["Environment"];
        const std::string bucket = environment.GetString("BUNDLES_BUCKET");
        const std::string bootName = environment.GetString("BUNDLES_JSON_FILE");
        if (!StaysInside(bucket) || !StaysInside(bootName)) {
            throw ContentError(config, 0, fmt::format("the deployment {} needs a plain bucket and boot file name", id));
        }
        const base::Json boot = base::Json::Object()
                                    .Set("tag", setHash.Hex())
                                    .Set("URL", SetAddress(environment.GetString("SERVERDATA_URL"), setId))
                                    .Set("PRIVACY", base::Json::Array())
                                    .Set("assets", assets);
        for (std::string_view platform : BOOT_PLATFORMS) {
            const fs::path file = out / bucket / ReplacePlatform(bootName, platform);
            if (!base::WriteFileAtomic(file, boot.Pretty() + "\n")) {
                throw ContentError(file, 0, "cannot be written");
            }
        }
    }
}

// Moves the set written under the incoming folder to the folder named by its id, in place of an earlier build of
// the same set.
void PlaceSet(const fs::path& incoming, const fs::path& folder) {
    fs::remove_all(folder);
    fs::rename(incoming, folder);
}

// Removes the package sets earlier builds left: every folder beside the boot files' buckets that holds a platform
// folder or is one, but the current set's.
void RemoveStaleSets(const fs::path& out, const fs::path& current) {
    for (const fs::path& folder : Folders(out)) {
        const bool isSet = folder.filename() == PACKAGE_PLATFORM || fs::exists(folder / PACKAGE_PLATFORM);
        if (isSet && folder != current) fs::remove_all(folder);
    }
}

// Writes the manifest package beside the packages in the incoming folder, moves the set to the folder its id
// names and points the boot files at it; the set's id.
std::string PublishSet(const fs::path& source, const fs::path& out, const fs::path& incoming,
                       const std::vector<BuiltPackage>& built) {
    engine::PackageManifest manifest;
    for (const BuiltPackage& package : built) manifest.Add({package.name, package.hash, package.dependencies});
    const std::string manifestJson = manifest.ToJson();
    const fs::path manifestFile = incoming / PACKAGE_PLATFORM / PACKAGE_PLATFORM;
    const std::string error =
        engine::WritePackage(manifestFile, {{std::string(engine::PackageManifest::ASSET), manifestJson}});
    if (!error.empty()) {
        throw ContentError(manifestFile, 0, error);
    }
    const engine::ContentHash setHash = engine::ContentHash::Of(manifestJson);
    std::string setId = setHash.Hex().substr(0, SET_ID_DIGITS);
    // The set is in place before a boot file names it, and an earlier set goes only once none does.
    PlaceSet(incoming, out / setId);
    WriteBootFiles(source, out, built, setHash, setId);
    RemoveStaleSets(out, out / setId);
    return setId;
}

// Puts the banner package's built pictures in the served banner folder, in place of those of earlier builds.
void PublishBannerPictures(const fs::path& staging, const std::vector<BuiltPackage>& built, const fs::path& out) {
    const fs::path served = out / BANNER_FOLDER;
    fs::remove_all(served);
    const bool banners =
        std::ranges::any_of(built, [](const BuiltPackage& package) { return package.name == BANNER_PACKAGE; });
    const fs::path pictures = staging / BANNER_PACKAGE / BANNER_FOLDER;
    if (!banners || !fs::is_directory(pictures)) return;
    fs::create_directories(served);
    for (const fs::directory_entry& entry : fs::directory_iterator(pictures)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            fs::copy_file(entry.path(), served / entry.path().filename());
        }
    }
}

// Serves every book's built-in variable list in the testers' folder, in place of those of earlier builds.
void PublishVariableLists(const fs::path& source, const fs::path& out) {
    const fs::path served = out / VARIABLE_LIST_FOLDER;
    fs::remove_all(served);
    for (const fs::path& book : Folders(source / BOOKS_FOLDER)) {
        const fs::path list = book / VARIABLE_LIST;
        if (fs::is_regular_file(list)) {
            fs::create_directories(served / book.filename());
            fs::copy_file(list, served / book.filename() / VARIABLE_LIST);
        }
    }
}

}  // namespace

PackagesReport BuildPackages(const fs::path& source, const fs::path& out, const fs::path& staging,
                             const BuildOptions& options) {
    PackagesReport report;
    const fs::path incoming = out / INCOMING_SET;
    const fs::path platformFolder = incoming / PACKAGE_PLATFORM;
    std::vector<BuiltPackage> built;
    // One build of these folders at a time, held until the incoming set is gone: another would empty that set or
    // rewrite the staged files while this one zips them.
    std::optional<OutputLock> servedFolder;
    std::optional<OutputLock> stagingFolder;
    try {
        servedFolder.emplace(out);
        if (!fs::exists(staging) || !fs::equivalent(staging, out)) stagingFolder.emplace(staging);
        fs::remove_all(incoming);
        BuildOptions packageOptions = options;
        packageOptions.shared = source;
        for (const PackageSource& package : ScanPackages(source / "packages")) {
            const fs::path staged = staging / package.name;
            BuildReport step = Build(package.folder, staged, packageOptions);
            if (!step.Ok()) {
                report.problems.insert(report.problems.end(), step.problems.begin(), step.problems.end());
                continue;
            }
            built.push_back(Zip(package, staged, platformFolder / package.name));
            ++report.packages;
        }
        if (report.Ok()) {
            report.set = PublishSet(source, out, incoming, built);
            PublishBannerPictures(staging, built, out);
            PublishVariableLists(source, out);
        }
    } catch (const ContentError& error) {
        report.problems.push_back(error.GetProblem());
    } catch (const fs::filesystem_error& error) {
        report.problems.push_back({error.path1(), 0, error.what()});
    }
    std::error_code ignored;
    fs::remove_all(incoming, ignored);
    return report;
}

}  // namespace content
