// Merging one JSON document into another without replacing what it already has: objects merge member by member,
// recursively; a null takes the other's content whole; arrays and plain values are never merged.
#pragma once

namespace base {
class Json;
}

namespace core {

void MergeNoOverwrite(base::Json& left, const base::Json& right);

}  // namespace core
