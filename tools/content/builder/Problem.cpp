/*
 * Formats a fault as one line of text, carries it in an exception, and turns a byte offset into a
 * line number.
 */
#include "tools/content/builder/Problem.h"

#include <algorithm>

#include <fmt/format.h>

namespace content {

std::string Problem::ToString() const {
    if (line > 0 && column > 0) {
        return fmt::format("{}:{}:{}: {}", file.string(), line, column, message);
    }
    if (line > 0) {
        return fmt::format("{}:{}: {}", file.string(), line, message);
    }
    return fmt::format("{}: {}", file.string(), message);
}

// The base class is built first, so the text is made before the parameter is moved into the
// member.
ContentError::ContentError(Problem problem) : std::runtime_error(problem.ToString()), problem(std::move(problem)) {}

ContentError::ContentError(std::filesystem::path file, int line, std::string message)
    : ContentError(Problem{std::move(file), line, std::move(message)}) {}

int LineAt(std::string_view text, std::size_t offset) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace content
