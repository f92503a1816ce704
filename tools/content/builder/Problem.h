// A fault in the content, with the place where it was found. Every fault the builder finds is reported as
// "file:line: message" (or "file:line:column: message"), so that an editor can jump to it.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace content {

struct Problem {
    std::filesystem::path file;
    int line = 0;  // 0 when the fault belongs to the whole file
    std::string message;
    int column = 0;  // from 1; 0 when only the line is known

    std::string ToString() const;
};

// Thrown by the steps of a build; the build reports it and goes on with the other outputs.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(Problem problem);
    ContentError(std::filesystem::path file, int line, std::string message);

    const Problem& GetProblem() const { return problem; }

private:
    Problem problem;
};

// The line, counted from 1, that holds the byte at the offset.
int LineAt(std::string_view text, std::size_t offset);

}  // namespace content
