/*
 * Parses each template through the engine and turns the fault texts it returns into Problems.
 * CheckComponents mounts the folders and loads the theme before the first parse, then hands one
 * Checker every template file. While a file is parsed, the engine calls back through Loader into
 * Used for each template it names, and Used keeps its results for the files that follow. Faults
 * gather as plain strings in one list, which is cleared of repeats and split into file, line and
 * message at the end.
 */
#include "tools/content/builder/ComponentCheck.h"

#include <map>
#include <memory>
#include <set>

#include "base/Files.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* THEME_FILE = "ui/Theme.xml";

// Judges by the first tag after the XML declaration, if there is one, stepping over comments. Only
// the start of the tag's name is compared.
bool IsTemplate(std::string_view text) {
    const std::size_t start = text.find('<', text.find("?>") == std::string_view::npos ? 0 : text.find("?>") + 2);
    for (std::size_t at = start; at != std::string_view::npos; at = text.find('<', at + 1)) {
        if (text.substr(at, 4) == "<!--") {
            at = text.find("-->", at);
            continue;
        }
        const std::string_view tag = text.substr(at + 1);
        return tag.starts_with("object") || tag.starts_with("scene");
    }
    return false;
}

// "file:12: message" back into its parts.
Problem ToProblem(const std::string& text) {
    const std::size_t second = text.find(": ");
    const std::size_t first = text.rfind(':', second == std::string::npos ? std::string::npos : second - 1);
    if (second == std::string::npos || first == std::string::npos) {
        return {"", 0, text};
    }
    int line = 0;
    for (std::size_t i = first + 1; i < second; ++i) {
        line = line * 10 + (text[i] - '0');
    }
    return {text.substr(0, first), line, text.substr(second + 2)};
}

class Checker {
public:
    explicit Checker(fs::path root) : root(std::move(root)) {}

    void LoadTheme(const fs::path& folder, std::vector<std::string>& problems) {
        // The theme is shared by the whole process, so it is cleared even when the folder has no
        // theme file; otherwise names from an earlier check would still resolve.
        engine::Theme::Clear();
        if (const auto text = base::ReadFile(folder / THEME_FILE)) {
            engine::Theme::Load(*text, (folder / THEME_FILE).string(), problems);
        }
    }

    // A template by logical path, as a `use` names it; its own faults are reported when its file is checked.
    std::shared_ptr<const engine::Template> Used(std::string_view logical) {
        const auto canonical = engine::Assets::Normalise(logical);
        if (!canonical) {
            return nullptr;
        }
        // A null entry counts as cached too, so a missing template is searched for once.
        if (const auto cached = parsed.find(*canonical); cached != parsed.end()) {
            return cached->second;
        }
        parsed[*canonical] = nullptr;  // a template that uses itself finds nothing
        const auto found = assets.Find(*canonical, {".xml"});
        const auto text = found ? assets.Read(*found) : std::nullopt;
        std::vector<std::string> ignored;
        auto result =
            text ? engine::Template::Parse(*text, (root / found->relative).string(), Loader(), ignored) : nullptr;
        parsed[*canonical] = result;
        return result;
    }

    void Check(const fs::path& file, const std::string& text, std::vector<std::string>& problems) {
        auto parsed = engine::Template::Parse(text, file.string(), Loader(), problems);
        for (std::string& problem : parsed->Check()) {
            problems.push_back(std::move(problem));
        }
    }

    engine::Assets assets;

private:
    engine::Template::Loader Loader() {
        return [this](std::string_view logical) { return Used(logical); };
    }

    fs::path root;
    std::map<std::string, std::shared_ptr<const engine::Template>> parsed;
};

}  // namespace

std::vector<Problem> CheckComponents(const fs::path& root, const std::vector<fs::path>& files,
                                     const fs::path& beneath) {
    Checker checker(root);
    // The exists test comes first because equivalent throws on a missing path. A root laid over
    // itself counts as not laid over.
    const bool laidOver = !beneath.empty() && fs::exists(beneath) && !fs::equivalent(beneath, root);
    if (laidOver) {
        checker.assets.Mount(std::make_shared<engine::FolderSource>("beneath", beneath));
    }
    checker.assets.Mount(std::make_shared<engine::FolderSource>("source", root));
    std::vector<std::string> found;
    // One theme is loaded, never a mix: the one beneath serves only when the root has none.
    checker.LoadTheme(laidOver && !fs::exists(root / THEME_FILE) ? beneath : root, found);
    for (const fs::path& file : files) {
        const auto text = base::ReadFile(file);
        if (text && IsTemplate(*text)) {
            checker.Check(file, *text, found);
        }
    }
    // A fault the parse and the check both meet is told once.
    std::set<std::string> seen;
    std::vector<Problem> problems;
    for (const std::string& text : found) {
        if (seen.insert(text).second) {
            problems.push_back(ToProblem(text));
        }
    }
    return problems;
}

}  // namespace content
