// The log: three levels, a filter, and one place where the lines go.
#pragma once

#include <string_view>

namespace base::Log {

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

}  // namespace base::Log
