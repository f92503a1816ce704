/*
 * Fills the gaps of the left document from the right one, walking down both together.
 */
#include "core/util/JsonMerge.h"

#include "base/Json.h"

namespace core {

void MergeNoOverwrite(base::Json& left, const base::Json& right) {
    if (left.IsNull()) {
        left = right;
        return;
    }
    if (!left.IsObject() || !right.IsObject()) {
        return;
    }
    for (const auto& [name, value] : right.Members()) {
        // With {"a":1} on the left and {"a":2,"b":3} on the right, the result is {"a":1,"b":3}. A
        // member that is null on the left counts as present: an object or array replaces it
        // through the recursion, a plain value does not.
        base::Json* mine = left.Find(name);
        if (mine == nullptr) {
            left.Set(name, value);
        } else if (value.IsObject() || value.IsArray()) {
            MergeNoOverwrite(*mine, value);
        }
    }
}

}  // namespace core
