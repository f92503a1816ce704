// What the home runner's files share: a verbose log line, and callbacks that run only while their runner lives.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "base/Log.h"
#include "core/config/Constants.h"
#include "engine/scene/Ref.h"
#include "home/runner/RunnerLibrary.h"

namespace core::runner_library {

inline void Verbose(std::string_view text) {
    if (Constants::VERBOSE()) {
        base::Log::Info(text);
    }
}

// A callback that runs only while its runner lives: answers and popups may come back after a scene change.
inline std::function<void()> WhileAlive(RunnerLibrary& runner, std::function<void(RunnerLibrary&)> action) {
    return [self = engine::Ref<RunnerLibrary>(runner), action = std::move(action)] {
        if (RunnerLibrary* alive = self.Get()) {
            action(*alive);
        }
    };
}

}  // namespace core::runner_library
