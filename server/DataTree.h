// The database's paths and the edits of its JSON trees. A path is keys joined by "/"; the first key (or "inbox" and
// the second) names the document that holds the rest. Nothing empty is kept: writing null removes a key, and an
// object left without members goes with it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"

namespace server {

constexpr std::string_view INBOX_KEY = "inbox";

// The keys of a path, leading, trailing and doubled "/" ignored; nothing when a key is "." or "..", or holds a
// control character or one of . $ # [ ].
std::optional<std::vector<std::string>> SplitDataPath(std::string_view path);

struct DataAddress {
    // "UID" or "inbox/UID"; empty for the root and for "inbox" itself.
    std::string document;
    // The keys below the document.
    std::vector<std::string> rest;
};

DataAddress AddressOf(const std::vector<std::string>& keys);

// The value at the keys below the document; null when there is none.
base::Json ValueAt(const base::Json& document, std::span<const std::string> keys);
// Sets the value at the keys (null removes it), then drops what was left empty on the way.
void SetValueAt(base::Json& document, std::span<const std::string> keys, base::Json value);
// The value without its null members and empty objects, which the database does not keep.
base::Json Compact(base::Json value);

// How deep the value nests: 0 for a scalar, 1 for a flat object or array.
int NestingDepth(const base::Json& value);

}  // namespace server
