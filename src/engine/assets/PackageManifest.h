// The manifest of a package set: every package's name, content hash and direct dependencies. It travels as the
// one asset of the manifest package, a JSON file:
//
//     {"packages": [{"name": "game/library", "hash": "<32 hex digits>", "dependencies": []}, ...]}
//
// Names are matched without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ContentHash.h"

namespace engine {

class Package;

class PackageManifest {
public:
    // The asset of the manifest package that holds the manifest.
    static constexpr std::string_view ASSET = "packagemanifest.json";

    struct Entry {
        std::string name;
        ContentHash hash;
        std::vector<std::string> dependencies;
    };

    // Nothing when the package has no manifest asset or it does not read as one.
    static std::optional<PackageManifest> Load(const Package& package);
    static std::optional<PackageManifest> Parse(std::string_view text);
    std::string ToJson() const;

    const std::vector<Entry>& Entries() const { return entries; }
    std::vector<std::string> Names() const;
    // The zero hash for a name the manifest lacks.
    ContentHash HashOf(std::string_view name) const;
    std::vector<std::string> DependenciesOf(std::string_view name) const;
    const Entry* Find(std::string_view name) const;

    void Add(Entry entry) { entries.push_back(std::move(entry)); }

private:
    std::vector<Entry> entries;
};

}  // namespace engine
