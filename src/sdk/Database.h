// The backend's JSON database. Paths run from the root, with "/" between keys; a user reaches only their own node
// (and reads and deletes their own inbox). Member order is kept as written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Json.h"
#include "sdk/Task.h"

namespace sdk {

struct Snapshot {
    std::string path;
    // Null when nothing is stored there.
    base::Json value;

    bool Exists() const { return !value.IsNull(); }
};

using ReadDone = std::function<void(const TaskResult&, const Snapshot&)>;

class Database {
public:
    virtual ~Database() = default;

    virtual void Read(std::string path, ReadDone done) = 0;
    // Replaces the node, children included.
    virtual void Set(std::string path, base::Json value, TaskDone done) = 0;
    // The same with a raw JSON text; faults, writing nothing, when the text does not parse.
    virtual void SetRaw(std::string path, std::string json, TaskDone done) = 0;
    // Sets each child path below the node to its value, all or nothing.
    virtual void Update(std::string path, std::vector<std::pair<std::string, base::Json>> children, TaskDone done) = 0;
    virtual void Remove(std::string path, TaskDone done) = 0;
};

}  // namespace sdk
