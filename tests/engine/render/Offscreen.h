// A window that is never shown and its renderer, for tests that draw. SDL's offscreen driver needs no display;
// it is chosen here, before SDL starts, so the tests run anywhere.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/host/Window.h"
#include "engine/render/Renderer.h"

namespace engine::render {

struct Offscreen {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;

    static Offscreen Open(PixelSize size = {64, 64}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Offscreen offscreen;
        std::string error;
        offscreen.window = Window::Open({"test", size}, error);
        EXPECT_TRUE(offscreen.window) << error;
        if (offscreen.window) offscreen.renderer = Renderer::Create(*offscreen.window, error, {.vsync = false});
        EXPECT_TRUE(offscreen.renderer) << error;
        return offscreen;
    }
};

// One offscreen renderer shared by a suite's tests, since opening one takes a fifth of a second.
class OffscreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { offscreen = std::make_unique<Offscreen>(Offscreen::Open()); }
    static void TearDownTestSuite() { offscreen.reset(); }
    static Renderer& Gpu() { return *offscreen->renderer; }

    static inline std::unique_ptr<Offscreen> offscreen;
};

}  // namespace engine::render
