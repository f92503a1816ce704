#include "base/Log.h"

#include <fmt/format.h>

namespace base::Log {

void Info(std::string_view text) {
    fmt::print(stderr, "{}\n", text);
}

void Warning(std::string_view text) {
    fmt::print(stderr, "warning: {}\n", text);
}

void Error(std::string_view text) {
    fmt::print(stderr, "error: {}\n", text);
}

}  // namespace base::Log
