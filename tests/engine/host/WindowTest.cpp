/*
 * Tests how a window size is read from text, that a window opens without a screen, and what a user
 * is told when there is no display.
 */
#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "engine/host/Window.h"
#include "tests/engine/render/Offscreen.h"

namespace engine {
namespace {

TEST(ParseWindowSize, ReadsWidthByHeight) {
    struct Case {
        std::string_view text;
        std::optional<PixelSize> size;
    };
    // Either case of the x is accepted, and sizes of 1 and 16384 are both valid. Zero, a sign,
    // spaces, trailing text or a missing side give nothing.
    const Case cases[] = {
        {"540x960", PixelSize{540, 960}}, {"720X1280", PixelSize{720, 1280}},
        {"1x16384", PixelSize{1, 16384}}, {"540", std::nullopt},
        {"x960", std::nullopt},           {"540x", std::nullopt},
        {"0x960", std::nullopt},          {"-540x960", std::nullopt},
        {"540x960px", std::nullopt},      {"540 x 960", std::nullopt},
        {"99999x960", std::nullopt},      {"", std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(ParseWindowSize(test.text), test.size) << test.text;
}

TEST(Window, OpensOffscreenWithTheSizeAsked) {
    // The driver has to be chosen before the window is opened.
    render::UseOffscreenDriver();
    std::string error;
    const auto window = Window::Open({"test", {270, 480}}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->Size(), (PixelSize{270, 480}));
    EXPECT_EQ(window->DrawableSize(), (PixelSize{270, 480}));
    for (const InputEvent& event : window->Poll()) {
        EXPECT_FALSE(std::holds_alternative<PointerEvent>(event));
    }
}

// Runs in a fresh process, so that no SDL started by another test can mask the missing display.
TEST(WindowDeathTest, SaysHowToRunWithoutADisplay) {
    // This style starts the test program again for the child process instead of only forking it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openWithoutDisplay = [] {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        std::string error;
        const auto window = Window::Open({}, error);
        // EXPECT_EXIT matches its pattern against the child's error stream, so the message must be
        // printed there.
        std::cerr << error << std::endl;
        std::exit(window ? 0 : 1);
    };
    EXPECT_EXIT(openWithoutDisplay(), ::testing::ExitedWithCode(1),
                "no display.*set SDL_VIDEODRIVER=offscreen, or run under xvfb-run");
}

}  // namespace
}  // namespace engine
