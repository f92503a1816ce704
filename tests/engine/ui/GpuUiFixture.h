// The interface drawn by the GPU into a hidden window of a tenth of the reference size, 72x128 pixels, one pixel
// to ten canvas units; the window is opened once for a whole suite.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {

using Rgba = std::array<std::uint8_t, 4>;

class GpuUiTest : public UiTest {
protected:
    static void SetUpTestSuite() { gpu = std::make_unique<render::Offscreen>(render::Offscreen::Open({72, 128})); }
    static void TearDownTestSuite() { gpu.reset(); }

    void SetUp() override {
        ASSERT_TRUE(gpu->renderer);
        ui.SetScreen({gpu->renderer->OutputSize(), {}});
        ui.SetRenderer(gpu->renderer.get());
        sprites.SetRenderer(gpu->renderer.get());
    }
    void TearDown() override { ui.SetRenderer(nullptr); }

    // The pixel at a canvas point of the 720x1280 reference screen.
    static Rgba At(const render::Image& frame, float x, float y) {
        return frame.At(static_cast<int>(x / 10), static_cast<int>((1280 - y) / 10));
    }

    static inline std::unique_ptr<render::Offscreen> gpu;
};

}  // namespace engine::ui::testing
