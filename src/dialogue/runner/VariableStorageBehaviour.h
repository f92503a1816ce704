// The base of a scene component that keeps a dialogue's variables (the running episode's storage derives from
// it). The typed setters wrap their datum into a value and call SetValue of a value.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/Value.h"
#include "dialogue/VariableStorage.h"
#include "engine/scene/Component.h"

namespace dialogue {

class VariableStorageBehaviour : public engine::Component, public VariableStorage {
public:
    using VariableStorage::SetValue;
    Value GetValue(std::string_view name) override = 0;
    void SetValue(std::string_view name, const Value& value) override = 0;
    // Raises the not-implemented error unless a storage offers it.
    void Clear() override;
    virtual void ResetToDefaults() = 0;
};

}  // namespace dialogue
