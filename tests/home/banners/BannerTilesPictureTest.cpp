// The home's banner strip as the shipped list and pictures make it, drawn by the game at a phone's width over the
// built content and the banner package. Every banner of the built-in list must find its picture; the picture goes
// to build/pictures/banners for a person to judge.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/Engine.h"
#include "engine/host/FakeHost.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "home/banners/Banners.h"
#include "home/banners/BannersUI.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {
namespace {

namespace fs = std::filesystem;

// A phone of 1080 by 2340 pixels, at half its resolution.
constexpr engine::PixelSize PHONE{540, 1170};

// The banners block as the home lays it out, over the sand of the home page: one column of 1024 by 256 strips.
constexpr std::string_view FIXTURE = R"(<scene>
  <object name="Page" anchor="stretch">
    <Canvas/>
    <Image color="@sand"/>
    <object name="Grid" anchor="stretch-top" pivot="0.5 1" left="35" right="35" y="-48" height="1100">
      <GridLayout cellSize="650 162" spacing="0 24" constraint="columns" constraintCount="1"
                  childAlignment="top"/>
      <object name="Template" use="Prefabs/BannerTile"/>
    </object>
  </object>
</scene>)";

TEST(BannerTilesPicture, EveryBuiltInBannerShowsItsPicture) {
    engine::render::UseOffscreenDriver();
    engine::FakeHost host;
    const fs::path fixture = host.Root() / "fixture";
    ASSERT_TRUE(base::WriteFileAtomic(fixture / "scenes" / "BannerTiles.xml", FIXTURE));
    std::string error;
    auto game = engine::Engine::Create(host,
                                       {.content = BUILT_CONTENT,
                                        .moreContent = {fs::path(STAGED_PACKAGES) / "game" / "banners", fixture},
                                        .visible = false,
                                        .windowSize = PHONE,
                                        .sound = false},
                                       error);
    ASSERT_TRUE(game) << error;
    game->LoadScene("BannerTiles");
    game->Step(1.0 / 60);

    engine::Object* grid = game->GetWorld().ActiveScene().Find("Page/Grid");
    ASSERT_NE(grid, nullptr);
    engine::Object* tile = grid->Find("Template");
    ASSERT_NE(tile, nullptr);
    tile->SetActive(false);
    const auto banners = Banners::GetActiveBanners();
    ASSERT_FALSE(banners.empty());
    for (const Banners::Banner& banner : banners) {
        auto& shown = engine::Instantiate(*tile->GetComponent<BannersUI>(), grid);
        shown.GetObject().SetActive(true);
        EXPECT_TRUE(shown.Init(banner)) << banner.img;
    }
    for (int frame = 0; frame < 10; ++frame) game->Step(1.0 / 60);

    const auto picture = game->Shot();
    ASSERT_TRUE(picture);
    fs::create_directories(BANNER_PICTURES);
    EXPECT_TRUE(engine::render::SavePng(*picture, fs::path(BANNER_PICTURES) / "tiles.png"));
    Banners::CleanInstance();
}

}  // namespace
}  // namespace core::testing
