// The application core's world with the interface's renderer, for the code that loads skeleton pages: pages are
// pictures of one colour written into the built-in content or into a package folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "tests/core/CoreFixture.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {

class PagesTest : public CoreTest {
protected:
    static void SetUpTestSuite() {
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open());
    }
    static void TearDownTestSuite() { gpu.reset(); }

    PagesTest() { ui.SetRenderer(gpu->renderer.get()); }
    ~PagesTest() override { ui.SetRenderer(nullptr); }

    // A square picture of one opaque colour.
    static void WritePage(const std::filesystem::path& file, int side, std::uint8_t red, std::uint8_t blue) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < side * side; ++i) {
            pixels.insert(pixels.end(), {red, 0, blue, 255});
        }
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::render::SavePng({{side, side}, pixels}, file));
    }
    // Writes a built-in page and mounts the content again so that it is found.
    void AddPage(std::string_view relative, int side = 4, std::uint8_t red = 255, std::uint8_t blue = 0) {
        WritePage(ContentFolder() / relative, side, red, blue);
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    }

    static inline std::unique_ptr<engine::render::Offscreen> gpu;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
};

}  // namespace core::testing
