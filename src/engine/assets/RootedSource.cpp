/*
 * Builds a map from shortened paths to the inner source's paths once, at construction, and answers
 * listing and reading through it, so files the inner source gains later do not appear.
 */
#include "engine/assets/RootedSource.h"

namespace engine {

RootedSource::RootedSource(std::string name, std::shared_ptr<const AssetSource> inner,
                           const std::vector<std::string>& roots)
    : name(std::move(name)), inner(std::move(inner)) {
    // The member is meant here: the parameter of the same name has already been moved from.
    for (const std::string& file : this->inner->Files()) {
        for (const std::string& root : roots) {
            // Strictly longer than the root, so that no file ends up with an empty path.
            if (file.size() > root.size() && file.starts_with(root)) {
                files.insert_or_assign(file.substr(root.size()), file);
            }
        }
    }
}

std::vector<std::string> RootedSource::Files() const {
    std::vector<std::string> listed;
    listed.reserve(files.size());
    for (const auto& [below, full] : files) listed.push_back(below);
    return listed;
}

std::optional<std::string> RootedSource::Read(const std::string& relative) const {
    const auto found = files.find(relative);
    return found != files.end() ? inner->Read(found->second) : std::nullopt;
}

std::optional<std::filesystem::path> RootedSource::LocalPath(const std::string& relative) const {
    const auto found = files.find(relative);
    return found != files.end() ? inner->LocalPath(found->second) : std::nullopt;
}

}  // namespace engine
