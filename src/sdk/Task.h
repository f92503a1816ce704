// How a service reports the end of an operation: completed, cancelled or faulted, with the reason for the log.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk {

enum class TaskOutcome { Completed, Cancelled, Faulted };

struct TaskResult {
    TaskOutcome outcome = TaskOutcome::Faulted;
    // What went wrong, fit for the log; empty on success.
    std::string error;
    // The service's error code, when a request it made failed with one; nothing for any other failure.
    std::optional<int> code;

    bool Succeeded() const { return outcome == TaskOutcome::Completed; }
    static TaskResult Done() { return {TaskOutcome::Completed, {}, std::nullopt}; }
    static TaskResult Failed(std::string why) { return {TaskOutcome::Faulted, std::move(why), std::nullopt}; }
    static TaskResult RequestFailed(std::string why, int code) { return {TaskOutcome::Faulted, std::move(why), code}; }
};

using TaskDone = std::function<void(const TaskResult&)>;

}  // namespace sdk
