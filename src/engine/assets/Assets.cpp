/*
 * Resolves logical paths to files across a stack of mounted sources. Mount asks a source for its
 * file list once and indexes it by canonical path; Find then consults those indexes from the
 * newest mount down and returns a pointer to the winning source, which Read uses. The index is a
 * snapshot, so a file added to a folder later is not found until the folder is mounted again.
 * LoadTemplate builds on the same lookup and re-enters itself for the templates a template uses,
 * with a cache that is emptied when the mounts change.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {

// The first Assets alive claims this. One built while it is set leaves it alone, and only the
// claimant's destructor clears it.
Assets* current = nullptr;

// "Popups/PopupIn.clip.xml" is the logical path "popups/popupin" with the extension ".clip.xml".
std::pair<std::string, std::string> SplitExtension(const std::string& relative) {
    // The extension starts at the first dot of the last step, so dots in folder names do not
    // count, and a name that begins with its dot, such as "ui/.keep", has none.
    const std::size_t slash = relative.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = relative.find('.', start);
    if (dot == std::string::npos || dot == start) {
        return {relative, ""};
    }
    return {relative.substr(0, dot), relative.substr(dot)};
}

}  // namespace

FolderSource::FolderSource(std::string name, std::filesystem::path root)
    : name(std::move(name)), root(std::move(root)) {}

std::vector<std::string> FolderSource::Files() const {
    std::vector<std::string> files;
    std::error_code error;
    // The error code overload keeps a missing root from throwing; it yields an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            files.push_back(std::filesystem::relative(it->path(), root, error).generic_string());
        }
    }
    return files;
}

std::optional<std::string> FolderSource::Read(const std::string& relative) const {
    return base::ReadFile(root / relative);
}

std::optional<std::filesystem::path> FolderSource::LocalPath(const std::string& relative) const {
    return root / relative;
}

Assets::Assets() {
    if (current == nullptr) {
        current = this;
    }
}

Assets::~Assets() {
    if (current == this) {
        current = nullptr;
    }
}

Assets& Assets::Current() {
    if (current == nullptr) {
        throw std::logic_error("no content is mounted");
    }
    return *current;
}

Assets* Assets::CurrentOrNull() {
    return current;
}

std::optional<std::string> Assets::Normalise(std::string_view logical) {
    std::string path;
    path.reserve(logical.size());
    std::size_t start = 0;
    // Takes one step between separators at a time and drops empty and "." steps, so
    // "UI\Icons//./Gold" becomes "ui/icons/gold".
    while (start <= logical.size()) {
        std::size_t end = logical.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = logical.size();
        }
        const std::string_view step = logical.substr(start, end - start);
        if (step == "..") {
            return std::nullopt;
        }
        if (!step.empty() && step != ".") {
            if (!path.empty()) {
                path += '/';
            }
            path += base::LowerAscii(step);
        } else if (step.empty() && start == 0 && end < logical.size()) {
            return std::nullopt;  // an absolute path
        }
        start = end + 1;
    }
    // Nothing is left of "" or ".", so the root itself has no canonical form and List returns
    // nothing for it.
    if (path.empty()) {
        return std::nullopt;
    }
    return path;
}

void Assets::Mount(std::shared_ptr<AssetSource> source) {
    Mounted mounted{std::move(source), {}};
    for (const std::string& relative : mounted.source->Files()) {
        auto [logical, extension] = SplitExtension(relative);
        // The relative path keeps its own spelling beside the lowered key, since the source is
        // later read by that spelling. A file whose path has no canonical form is left out.
        if (auto canonical = Normalise(logical)) {
            mounted.index.emplace(*canonical, std::make_pair(base::LowerAscii(extension), relative));
        }
    }
    // Replaces a source of the same name. The new one is not in mounts yet, so this cannot remove
    // it, and it goes to the top of the search even when the old one lay lower.
    Unmount(mounted.source->Name());
    mounts.push_back(std::move(mounted));
    templates.clear();
    ++generation;
}

void Assets::Unmount(std::string_view sourceName) {
    const auto removed =
        std::erase_if(mounts, [&](const Mounted& mounted) { return mounted.source->Name() == sourceName; });
    if (removed > 0) {
        templates.clear();
        ++generation;
    }
}

bool Assets::IsMounted(std::string_view sourceName) const {
    return std::any_of(mounts.begin(), mounts.end(),
                       [&](const Mounted& mounted) { return mounted.source->Name() == sourceName; });
}

std::optional<Assets::Found> Assets::Find(std::string_view logical,
                                          std::initializer_list<std::string_view> extensions) const {
    const auto canonical = Normalise(logical);
    if (!canonical) {
        return std::nullopt;
    }
    // The mount outranks the extension: asked for ".png" then ".jpg", a ".jpg" in the newest mount
    // wins over a ".png" beneath it. Extensions are compared as given with lowered ones, so
    // callers must pass them in lower case with their dot.
    for (auto mounted = mounts.rbegin(); mounted != mounts.rend(); ++mounted) {
        const auto [first, last] = mounted->index.equal_range(*canonical);
        for (std::string_view wanted : extensions) {
            for (auto entry = first; entry != last; ++entry) {
                if (entry->second.first == wanted) {
                    return Found{mounted->source.get(), entry->second.second, entry->second.first};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<Assets::Found> Assets::FindFile(std::string_view path) const {
    const auto [logical, extension] = SplitExtension(std::string(path));
    return Find(logical, {base::LowerAscii(extension)});
}

std::optional<std::string> Assets::ReadText(std::string_view logical) const {
    const auto found = Find(logical, {".txt", ".json", ".csv", ".xml", ".bytes", ""});
    if (!found) {
        return std::nullopt;
    }
    return Read(*found);
}

std::vector<std::string> Assets::List(std::string_view folder) const {
    std::vector<std::string> listed;
    auto prefix = Normalise(folder);
    if (!prefix) {
        return listed;
    }
    *prefix += '/';
    for (const Mounted& mounted : mounts) {
        // The index is sorted, so the paths under the prefix lie side by side. The added "/" keeps
        // "audio" from matching "audiobook/one".
        for (auto entry = mounted.index.lower_bound(*prefix);
             entry != mounted.index.end() && entry->first.starts_with(*prefix); ++entry) {
            // A path recurs when it has several extensions or lies in several mounts.
            if (std::find(listed.begin(), listed.end(), entry->first) == listed.end()) {
                listed.push_back(entry->first);
            }
        }
    }
    return listed;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view logical) {
    const auto canonical = Normalise(logical);
    if (!canonical) {
        base::Log::Error("No template may be named " + std::string(logical));
        return nullptr;
    }
    if (const auto cached = templates.find(*canonical); cached != templates.end()) {
        return cached->second;
    }
    // When a uses b and b uses a, the third call finds "a" in the stack [a, b] and returns null
    // instead of recursing without end. The cache cannot catch this, as a template enters it only
    // after its parse.
    if (std::find(loading.begin(), loading.end(), *canonical) != loading.end()) {
        base::Log::Error("The template " + std::string(logical) + " uses itself");
        return nullptr;
    }
    const auto found = Find(*canonical, {".xml"});
    const auto text = found ? Read(*found) : std::nullopt;
    if (!text) {
        return nullptr;
    }
    loading.push_back(*canonical);
    std::vector<std::string> errors;
    auto parsed = Template::Parse(
        *text, found->source->Name() + "/" + found->relative,
        [this](std::string_view used) { return LoadTemplate(used); }, errors);
    loading.pop_back();
    for (const std::string& error : errors) {
        base::Log::Error(error);
    }
    // The result is kept even if it is null, so a broken template is not parsed again until the
    // mounts change. A file that was not found has returned above without an entry and is looked
    // up afresh next time.
    templates[*canonical] = parsed;
    return parsed;
}

}  // namespace engine
