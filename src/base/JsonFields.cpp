/*
 * Backs the JSON field templates with the parts that need no template: finding a member by name,
 * and parsing or reporting through the log.
 */
#include "base/JsonFields.h"

#include "base/Log.h"
#include "base/Text.h"

namespace base {

const Json* JsonFields::FindMember(std::string_view name) const {
    if (const Json* exact = source->Find(name)) return exact;
    // Reached only without an exact match: with both "Key" and "KEY" present, "key" gets whichever
    // the members list first.
    for (const auto& [key, member] : source->Members()) {
        if (EqualsIgnoreCase(key, name)) return &member;
    }
    return nullptr;
}

std::optional<Json> ParseJsonOrLog(std::string_view text, std::string_view what) {
    JsonError error;
    auto json = Json::TryParse(text, &error);
    if (!json) Log::Error("Cannot read {0}: {1}", what, error.ToString());
    return json;
}

void ReportWrongKind(std::string_view what) {
    Log::Error("Cannot read {0}: it does not hold the expected kind of value", what);
}

}  // namespace base
