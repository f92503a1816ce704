// Merging one JSON document into another without replacing what it already has: objects merge member by member,
// recursively; a null takes the other's content whole; arrays and plain values are never merged.
#pragma once

namespace base {

class Json;

void MergeNoOverwrite(Json& left, const Json& right);

}  // namespace base
