// Variables kept in memory for the life of the storage: what the terminal player and tools run programs with.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "base/Maps.h"
#include "dialogue/VariableStorage.h"

namespace dialogue {

class MemoryVariableStorage : public VariableStorage {
public:
    using VariableStorage::SetValue;
    void SetValue(std::string_view name, const Value& value) override {
        if (const auto found = values.find(name); found != values.end()) {
            found->second = value;
        } else {
            values.emplace(std::string(name), value);
        }
    }
    Value GetValue(std::string_view name) override {
        const auto found = values.find(name);
        return found == values.end() ? Value::NULL_VALUE : found->second;
    }
    void Clear() override { values.clear(); }
    std::size_t Count() const { return values.size(); }

private:
    std::unordered_map<std::string, Value, base::TextHash, base::TextEqual> values;
};

}  // namespace dialogue
