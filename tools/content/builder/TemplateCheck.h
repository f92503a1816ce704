// Checks the XML templates before anything is built: each must be well-formed, and every template, sprite or
// sound that it names must exist. The checks run element by element from one table, so that a new one (such as
// component and field names against the engine's registry) is one more function there.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/content/builder/ContentIndex.h"
#include "tools/content/builder/Problem.h"

namespace content {

std::vector<Problem> CheckTemplate(const std::filesystem::path& file, std::string_view text, const ContentIndex& index);

}  // namespace content
