// The cloud database's requests as plain records: a read, a write with one payload of three kinds, a removal. A
// path runs from the database root; an empty one stands for the node of the player signed in when it is queued.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Json.h"

namespace sdk {
struct Snapshot;
}

namespace core {

struct CloudQuery {
    std::string path;
    // The snapshot is null when the read failed: a failed read never hands on an earlier answer.
    std::function<void(const sdk::Snapshot* snapshot, bool ok)> onQueryCompleted;
};

struct CloudSave {
    // A raw JSON text, an object printed compactly when sent, or child paths and values for one update.
    struct Raw {
        std::string json;
    };
    struct Object {
        base::Json json;
    };
    struct Paths {
        std::vector<std::pair<std::string, base::Json>> children;
    };
    std::variant<Raw, Object, Paths> payload;
    std::function<void()> onSaveCompleted;
    // Segments below the player's node that a raw or object payload is written at; paths carry their own.
    std::vector<std::string> childs;
    // The player's node, as it was when the write was queued.
    std::string node;
};

struct CloudDelete {
    std::string path;
    std::function<void()> onDeleteCompleted;
};

// Holds exactly one of the three, or nothing (which the queue refuses).
using CloudRequest = std::variant<std::monostate, CloudQuery, CloudSave, CloudDelete>;

}  // namespace core
