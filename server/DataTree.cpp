/*
 * Turns paths into keys and reads or edits JSON trees by them, without touching the store. A path
 * goes through SplitDataPath and AddressOf, and the keys left over go to ValueAt or SetValueAt
 * along with the document. SetValueAt compacts the value, recurses to the last key and drops
 * emptied objects on its way back up.
 */
#include "server/DataTree.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::string_view REFUSED_CHARACTERS = ".$#[]";

bool UsableKey(std::string_view key) {
    if (key == "." || key == "..") return false;
    return std::ranges::none_of(key, [](char c) {
        // Without the cast a signed char would make the bytes of UTF-8 letters negative, below
        // 0x20, and refuse them.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || REFUSED_CHARACTERS.find(c) != std::string::npos;
    });
}

// An empty array does not count as empty, so it is kept.
bool Empty(const base::Json& value) {
    return value.IsNull() || (value.IsObject() && value.Size() == 0);
}

}  // namespace

std::optional<std::vector<std::string>> SplitDataPath(std::string_view path) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    // Ends with start one past the size; "/u1//a/" gives u1 and a, and an empty path gives no
    // keys, which is the root.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view key = path.substr(start, end - start);
        if (!key.empty()) {
            if (!UsableKey(key)) return std::nullopt;
            keys.emplace_back(key);
        }
        start = end + 1;
    }
    return keys;
}

// inbox/u1/m1 gives the document inbox/u1 and the rest m1; u1/a/b gives the document u1 and the
// rest a, b.
DataAddress AddressOf(const std::vector<std::string>& keys) {
    DataAddress address;
    if (keys.empty()) return address;
    std::size_t held = 1;
    if (keys[0] == INBOX_KEY) {
        if (keys.size() < 2) return address;
        held = 2;
        address.document = std::string(INBOX_KEY) + "/" + keys[1];
    } else {
        address.document = keys[0];
    }
    address.rest.assign(keys.begin() + static_cast<std::ptrdiff_t>(held), keys.end());
    return address;
}

base::Json ValueAt(const base::Json& document, std::span<const std::string> keys) {
    const base::Json* node = &document;
    for (const std::string& key : keys) {
        node = node->Find(key);
        if (node == nullptr) return {};
    }
    return *node;
}

void SetValueAt(base::Json& document, std::span<const std::string> keys, base::Json value) {
    value = Compact(std::move(value));
    if (keys.empty()) {
        document = Empty(value) ? base::Json() : std::move(value);
        return;
    }
    // A scalar or array in the way is replaced when writing: setting a/b to 1 in {"a":5} gives
    // {"a":{"b":1}}.
    if (!document.IsObject()) {
        if (value.IsNull()) return;  // nothing there to remove
        document = base::Json::Object();
    }
    const std::string& key = keys.front();
    if (keys.size() == 1) {
        if (value.IsNull()) {
            document.Erase(key);
        } else {
            document.Set(key, std::move(value));
        }
    } else {
        base::Json child = document[key];
        SetValueAt(child, keys.subspan(1), std::move(value));
        // Removing a/b from {"a":{"b":1}} leaves a null child, so a goes as well, and then the
        // document itself becomes null.
        if (child.IsNull()) {
            document.Erase(key);
        } else {
            document.Set(key, std::move(child));
        }
    }
    if (Empty(document)) document = base::Json();
}

base::Json Compact(base::Json value) {
    if (base::JsonArray* items = value.AsArray()) {
        // Items keep their places, so an emptied one becomes null: [1,{},2] gives [1,null,2].
        for (base::Json& item : *items) item = Compact(std::move(item));
        return value;
    }
    if (!value.IsObject()) return value;
    base::Json kept = base::Json::Object();
    for (const auto& [key, member] : value.Members()) {
        base::Json compact = Compact(member);
        if (!Empty(compact)) kept.Set(key, std::move(compact));
    }
    return kept.Size() == 0 ? base::Json() : kept;
}

int NestingDepth(const base::Json& value) {
    int deepest = 0;
    if (value.IsArray()) {
        for (const base::Json& item : value.Items()) deepest = std::max(deepest, NestingDepth(item));
    } else if (value.IsObject()) {
        for (const auto& [key, member] : value.Members()) deepest = std::max(deepest, NestingDepth(member));
    } else {
        return 0;
    }
    return deepest + 1;
}

}  // namespace server
