// Where a dialogue's variables live. The machine reads with GetValue and writes with SetValue of a value; the
// typed setters wrap their datum into a value.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/Value.h"

namespace dialogue {

class VariableStorage {
public:
    virtual ~VariableStorage() = default;
    virtual void SetValue(std::string_view name, const Value& value) = 0;
    void SetValue(std::string_view name, const std::string& text) { SetValue(name, Value(text)); }
    // Without it a literal text would be taken for a truth value.
    void SetValue(std::string_view name, const char* text) { SetValue(name, Value(text)); }
    void SetValue(std::string_view name, float number) { SetValue(name, Value(number)); }
    void SetValue(std::string_view name, bool truth) { SetValue(name, Value(truth)); }
    // Null for a name that was never set.
    virtual Value GetValue(std::string_view name) = 0;
    virtual void Clear() = 0;
};

}  // namespace dialogue
