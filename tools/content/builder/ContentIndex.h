// The logical paths that templates may name: templates, sprites and sounds. A logical path is a path below its
// root without the extension, and is looked up ignoring case.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "tools/content/builder/Sources.h"

namespace content {

enum class Kind { TEMPLATE, SPRITE, SOUND };

class ContentIndex {
public:
    // Every name the sources yield. Throws a ContentError when two sources yield one name (ignoring case).
    static ContentIndex Of(const Sources& sources);

    void Add(Kind kind, const std::string& logical, const std::filesystem::path& source);
    // Takes in the names of content this one is laid over (a package over the built-in content); a name of its
    // own stays its own.
    void AddBeneath(const ContentIndex& beneath);
    bool Has(Kind kind, std::string_view logical) const;

private:
    // For each kind, the lower-case logical paths and the sources that yield them.
    std::array<std::map<std::string, std::filesystem::path>, 3> names;
};

}  // namespace content
