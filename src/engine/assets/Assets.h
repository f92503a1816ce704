// Content lookup by logical path: a path without its extension, in any letter case, that never leaves the root
// of its source. The built-in content is one source; downloaded packages are mounted above it and win.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Template;

// A tree of content files: a folder on disk, or a package.
class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual const std::string& Name() const = 0;
    // Every file, as a path relative to the root with "/" separators.
    virtual std::vector<std::string> Files() const = 0;
    virtual std::optional<std::string> Read(const std::string& relative) const = 0;
    // The file on disk, when the source has one (pictures and sounds load from it).
    virtual std::optional<std::filesystem::path> LocalPath(const std::string& relative) const = 0;
};

class FolderSource : public AssetSource {
public:
    FolderSource(std::string name, std::filesystem::path root);
    const std::string& Name() const override { return name; }
    std::vector<std::string> Files() const override;
    std::optional<std::string> Read(const std::string& relative) const override;
    std::optional<std::filesystem::path> LocalPath(const std::string& relative) const override;

private:
    std::string name;
    std::filesystem::path root;
};

class Assets {
public:
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    static Assets& Current();
    static Assets* CurrentOrNull();

    // A later mount is searched first. Mounting or unmounting forgets the cached templates.
    void Mount(std::shared_ptr<AssetSource> source);
    void Unmount(std::string_view sourceName);
    bool IsMounted(std::string_view sourceName) const;
    // Grows at every mount and unmount, so that what was looked up before can tell it may be found now.
    std::uint64_t Generation() const { return generation; }

    struct Found {
        const AssetSource* source = nullptr;
        std::string relative;   // the file within its source
        std::string extension;  // with its dot, e.g. ".png" or ".sprite.json"; empty for none
    };
    // The first file with that logical path and one of the extensions, searched in the order given.
    std::optional<Found> Find(std::string_view logical, std::initializer_list<std::string_view> extensions) const;
    bool Exists(std::string_view logical, std::initializer_list<std::string_view> extensions) const {
        return Find(logical, extensions).has_value();
    }
    // A file named with its extension ("audio/bank.json"), found as its logical path with that extension.
    std::optional<Found> FindFile(std::string_view path) const;
    // A text asset: ".txt", ".json", ".csv", ".xml", ".bytes" or no extension.
    std::optional<std::string> ReadText(std::string_view logical) const;
    std::optional<std::string> Read(const Found& found) const { return found.source->Read(found.relative); }
    std::optional<std::filesystem::path> LocalPath(const Found& found) const {
        return found.source->LocalPath(found.relative);
    }
    // Every logical path under a folder (any case), for listings.
    std::vector<std::string> List(std::string_view folder) const;

    // A template by logical path, parsed once and kept; null, with the error logged, when missing or broken.
    std::shared_ptr<const Template> LoadTemplate(std::string_view logical);

    // The logical path in its canonical form (lower case, "/" separators), or nothing when it would leave the
    // root (an absolute path or a ".." step).
    static std::optional<std::string> Normalise(std::string_view logical);

private:
    struct Mounted {
        std::shared_ptr<AssetSource> source;
        // canonical logical path to (extension, relative file) pairs
        std::multimap<std::string, std::pair<std::string, std::string>> index;
    };

    std::vector<Mounted> mounts;  // searched from the back
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::vector<std::string> loading;  // templates being parsed, to refuse a template that uses itself
    std::uint64_t generation = 0;
};

}  // namespace engine
