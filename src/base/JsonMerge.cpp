/*
 * Fills the gaps in one JSON value from another: recursion through shared members adds what the
 * left lacks and keeps what it has.
 */
#include "base/JsonMerge.h"

#include "base/Json.h"

namespace base {

void MergeNoOverwrite(Json& left, const Json& right) {
    if (left.IsNull()) {
        left = right;
        return;
    }
    if (!left.IsObject() || !right.IsObject()) {
        return;
    }
    for (const auto& [name, value] : right.Members()) {
        Json* mine = left.Find(name);
        if (mine == nullptr) {
            left.Set(name, value);
        } else if (value.IsObject() || value.IsArray()) {
            // For an array this changes something only where mine is null.
            MergeNoOverwrite(*mine, value);
        }
    }
}

}  // namespace base
