// A view of another asset source that shows only what lies below a few root folders, with the root taken off:
// the files "assets/1 sunvara/resources/data/config.json" of a package read as "data/config.json". Mounting the
// view lets the content find a package's assets by the same logical paths as the built-in ones.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"

namespace engine {

class RootedSource : public AssetSource {
public:
    // Roots are lower case and end with "/". A path below two roots is seen from the later one.
    RootedSource(std::string name, std::shared_ptr<const AssetSource> inner, const std::vector<std::string>& roots);

    const std::string& Name() const override { return name; }
    std::vector<std::string> Files() const override;
    std::optional<std::string> Read(const std::string& relative) const override;
    std::optional<std::filesystem::path> LocalPath(const std::string& relative) const override;

private:
    std::string name;
    std::shared_ptr<const AssetSource> inner;
    std::map<std::string, std::string> files;  // the path below its root to the inner source's path
};

}  // namespace engine
