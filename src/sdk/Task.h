// How a service reports the end of an operation: completed, cancelled or faulted, with the reason for the log.
#pragma once

#include <functional>
#include <string>

namespace sdk {

enum class TaskOutcome { Completed, Cancelled, Faulted };

struct TaskResult {
    TaskOutcome outcome = TaskOutcome::Faulted;
    // What went wrong, fit for the log; empty on success.
    std::string error;

    bool Succeeded() const { return outcome == TaskOutcome::Completed; }
    static TaskResult Done() { return {TaskOutcome::Completed, {}}; }
    static TaskResult Failed(std::string why) { return {TaskOutcome::Faulted, std::move(why)}; }
};

using TaskDone = std::function<void(const TaskResult&)>;

}  // namespace sdk
