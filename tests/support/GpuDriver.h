// Keeps the GPU driver loaded for the life of a test program. Closing the last GL window unloads the driver, and
// the leak checker would then report the driver's own memory, now unreachable, as the program's: one window that
// is never shown therefore stays open until the process ends.
#pragma once

#include <cstdlib>
#include <string>

#include "engine/host/Window.h"

namespace engine::testing {

inline void KeepGpuDriverLoaded() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr || *driver == '\0') {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    std::string error;
    [[maybe_unused]] static const Window* const KEPT = Window::Open({"driver", {1, 1}}, error).release();
}

}  // namespace engine::testing
