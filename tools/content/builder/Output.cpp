#include "tools/content/builder/Output.h"

#include "base/Files.h"
#include "tools/content/builder/Problem.h"

namespace content {

void WriteOutput(const std::filesystem::path& out, const std::string& relative, std::string_view bytes) {
    const std::filesystem::path target = out / relative;
    if (!base::WriteFileAtomic(target, bytes)) {
        throw ContentError(target, 0, "cannot be written");
    }
    // The atomic write leaves the file private to its owner; outputs are read by whoever runs the game.
    std::error_code ignored;
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read | std::filesystem::perms::others_read,
                                 ignored);
}

}  // namespace content
