// Where the game keeps its files: the data folder (saves, preferences, downloaded content) and the cache folder
// (what may be thrown away). A `--data DIR` option puts both under DIR; otherwise they follow the XDG base
// directories. Each folder is created the first time it is asked for.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Folders {
public:
    // Reads one environment variable; nothing when it is unset.
    using Lookup = std::function<std::optional<std::string>(std::string_view name)>;

    // With a data option, data is that folder and the cache is its "cache" sub-folder. Without one, data is
    // $XDG_DATA_HOME/sunvara (or ~/.local/share/sunvara) and the cache $XDG_CACHE_HOME/sunvara (or
    // ~/.cache/sunvara). XDG variables that are empty or relative are ignored, as the XDG rules say.
    Folders(std::optional<std::filesystem::path> dataOption, const Lookup& environment);

    // The folders, created when missing; a folder that cannot be created is logged and still returned.
    std::filesystem::path Data() const;
    std::filesystem::path Cache() const;

private:
    std::filesystem::path data;
    std::filesystem::path cache;
};

}  // namespace engine
