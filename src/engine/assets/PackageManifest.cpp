/*
 * Turns the manifest's JSON text into a list of entries and back, and answers lookups by name.
 * Load reads the text out of a package and hands it to Parse, which yields either a complete
 * manifest or nothing. The lookups by name all go through Find, so they share its matching rule.
 */
#include "engine/assets/PackageManifest.h"

#include <algorithm>

#include "base/Json.h"
#include "base/Text.h"
#include "engine/assets/Package.h"

namespace engine {

std::optional<PackageManifest> PackageManifest::Load(const Package& package) {
    const auto text = package.Read(std::string(ASSET));
    return text ? Parse(*text) : std::nullopt;
}

std::optional<PackageManifest> PackageManifest::Parse(std::string_view text) {
    const auto json = base::Json::TryParse(text);
    // Points into json, which therefore has to outlive the loop below.
    const base::Json* packages = json ? json->Find("packages") : nullptr;
    if (packages == nullptr || !packages->IsArray()) {
        return std::nullopt;
    }
    PackageManifest manifest;
    for (const base::Json& item : packages->Items()) {
        const auto hash = ContentHash::FromHex(item.GetString("hash"));
        const std::string name = item.GetString("name");
        // One entry without a name or with an unreadable hash rejects the whole manifest, so a
        // caller never works with a partial list.
        if (name.empty() || !hash) {
            return std::nullopt;
        }
        Entry entry{name, *hash, {}};
        // A missing list, or one that is no array, counts as no dependencies.
        if (const base::Json* dependencies = item.Find("dependencies"); dependencies && dependencies->IsArray()) {
            for (const base::Json& dependency : dependencies->Items()) {
                entry.dependencies.push_back(dependency.AsString());
            }
        }
        manifest.Add(std::move(entry));
    }
    return manifest;
}

// Keeps the order of the entries and the field names that Parse looks for.
std::string PackageManifest::ToJson() const {
    base::Json packages = base::Json::Array();
    for (const Entry& entry : entries) {
        base::Json dependencies = base::Json::Array();
        for (const std::string& dependency : entry.dependencies) dependencies.Push(dependency);
        packages.Push(base::Json::Object()
                          .Set("name", entry.name)
                          .Set("hash", entry.hash.Hex())
                          .Set("dependencies", std::move(dependencies)));
    }
    return base::Json::Object().Set("packages", std::move(packages)).Pretty();
}

std::vector<std::string> PackageManifest::Names() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries) names.push_back(entry.name);
    return names;
}

// Compares lower-cased copies, so "Game/Library" finds "game/library"; of duplicates the first
// added wins. The pointer leads into the entry vector, and a later Add may invalidate it.
const PackageManifest::Entry* PackageManifest::Find(std::string_view name) const {
    const std::string wanted = base::ToLower(name);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Entry& entry) { return base::ToLower(entry.name) == wanted; });
    return found != entries.end() ? &*found : nullptr;
}

ContentHash PackageManifest::HashOf(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->hash : ContentHash();
}

// Direct dependencies only. An unknown name and a package without dependencies both give an empty
// list.
std::vector<std::string> PackageManifest::DependenciesOf(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->dependencies : std::vector<std::string>{};
}

}  // namespace engine
