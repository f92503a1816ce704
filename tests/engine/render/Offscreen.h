// A window that is never shown and its renderer, for tests that draw. SDL's offscreen driver needs no display,
// so the tests run anywhere.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/host/Window.h"
#include "engine/render/Renderer.h"
#include "tests/support/GpuDriver.h"

namespace engine::render {

// Chooses SDL's offscreen driver, before SDL starts, and keeps the GPU driver loaded.
inline void UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::testing::KeepGpuDriverLoaded();
}

struct Offscreen {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;

    static Offscreen Open(PixelSize size = {64, 64}) {
        UseOffscreenDriver();
        Offscreen offscreen;
        std::string error;
        offscreen.window = Window::Open({"test", size}, error);
        EXPECT_TRUE(offscreen.window) << error;
        if (offscreen.window) offscreen.renderer = Renderer::Create(*offscreen.window, error, {.vsync = false});
        EXPECT_TRUE(offscreen.renderer) << error;
        return offscreen;
    }
};

// One offscreen renderer for each screen size, opened once for the program and kept to its end.
inline Renderer* OffscreenFor(PixelSize size) {
    static std::map<std::pair<int, int>, std::unique_ptr<Offscreen>> windows;
    std::unique_ptr<Offscreen>& window = windows[{size.width, size.height}];
    if (!window) {
        window = std::make_unique<Offscreen>(Offscreen::Open(size));
    }
    return window->renderer.get();
}

// One offscreen renderer shared by a suite's tests, since opening one takes a fifth of a second.
class OffscreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { offscreen = std::make_unique<Offscreen>(Offscreen::Open()); }
    static void TearDownTestSuite() { offscreen.reset(); }
    static Renderer& Gpu() { return *offscreen->renderer; }

    static inline std::unique_ptr<Offscreen> offscreen;
};

}  // namespace engine::render
