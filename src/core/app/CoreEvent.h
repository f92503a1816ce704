// What interface widgets report to the scene's runner: an event name, a code and the object that raised it.
// NetworkResponse is the answer a runner may be handed for a query it made.
#pragma once

#include <any>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace core {

struct CoreEvent {
    std::string eventName;
    std::string eventCode;
    engine::Ref<engine::Object> sender;

    // For the log, with the sender's name when it still exists.
    std::string ToString() const;
    // The record as JSON: its name, code and the sender's name (null without one).
    std::string ToJson() const;
};

struct NetworkResponse {
    std::string query;
    int errorCode = 0;
    std::string JSON;
    std::any raw;

    NetworkResponse() = default;
    NetworkResponse(std::string query, std::any raw, int errorCode)
        : query(std::move(query)), errorCode(errorCode), raw(std::move(raw)) {}
};

}  // namespace core
