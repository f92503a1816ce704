#include "tools/content/builder/Output.h"

#include "base/Files.h"
#include "tools/content/builder/Problem.h"

namespace content {

void WriteOutput(const std::filesystem::path& out, const std::string& relative, std::string_view bytes) {
    const std::filesystem::path target = out / relative;
    if (!base::WriteFileAtomic(target, bytes)) {
        throw ContentError(target, 0, "cannot be written");
    }
}

}  // namespace content
