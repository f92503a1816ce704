// Checks the templates against the engine's component registry: every component kind must exist, every
// attribute must be one of its fields and read as that field's type, and every reference must name an object of
// the template. This needs the game's components linked into the builder, which is why it is apart from the
// syntax checks.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/content/builder/Problem.h"

namespace content {

// The templates are the XML files under root whose top element is an <object> or a <scene>; the theme at
// ui/Theme.xml is read first, since templates name its colours and styles. A package's templates may use the
// templates and the theme of the content it is laid over, found in beneath when that is not empty.
std::vector<Problem> CheckComponents(const std::filesystem::path& root, const std::vector<std::filesystem::path>& files,
                                     const std::filesystem::path& beneath = {});

}  // namespace content
