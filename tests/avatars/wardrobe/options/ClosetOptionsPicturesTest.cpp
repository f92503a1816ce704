// Pictures of the wardrobe's section bar and option grid as the game draws them from the built content, on a tall
// and a taller phone, with prices, a locked item, a new mark and an event mark, for a person to judge. Each is
// also checked for what a picture alone would hide: every tile is a tap target and every picture is found.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "tests/core/CoreFixture.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {
namespace {

// Names both the staged package that is mounted and the book that is set, so the two can't come
// apart.
constexpr std::string_view BOOK = "sunvara_6";

// A dressing-room stand-in above the bar and the grid, laid out as the wardrobe lays them.
constexpr std::string_view SCREEN = R"(<object name="Wardrobe" anchor="stretch">
  <Canvas/>
  <object name="Room" anchor="stretch"><Image color="@lagoon" gradient="vertical" gradientColor="@sand"/></object>
  <object name="Lower" anchor="stretch" top="600">
    <object name="Bar" use="Prefabs/Closet/SectionBar">
      <object name="Viewport"><object name="Content">
        <object name="Hair" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="hair"/></object>
        <object name="Tint" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="tint"/>
          <object name="Icon"><Image sprite="sections/tint"/></object></object>
        <object name="Eyes" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="eyes"/>
          <object name="Icon"><Image sprite="sections/eyes"/></object></object>
        <object name="Iris" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="iris"/>
          <object name="Icon"><Image sprite="sections/iris"/></object></object>
        <object name="Lips" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="lipstick"/>
          <object name="Icon"><Image sprite="sections/lipstick"/></object></object>
        <object name="Earrings" use="Prefabs/Closet/SectionButton"><ClosetSectionButton m_section="earrings"/>
          <object name="Icon"><Image sprite="sections/earrings"/></object></object>
      </object></object>
    </object>
    <object name="List" anchor="stretch" top="144" use="Prefabs/Closet/OptionList"/>
  </object>
</object>)";

// This fixture keeps no renderer of its own: Picture opens one for each phone size and takes it
// away from ui before it ends. ui holds a reference to sprites and a pointer to fonts, so both are
// declared ahead of it.
class ClosetOptionsPicturesTest : public CoreTest {
protected:
    ClosetOptionsPicturesTest() {
        assets.Mount(std::make_shared<engine::FolderSource>("built", BUILT_CONTENT));
        assets.Mount(std::make_shared<engine::FolderSource>(
            std::string(BOOK), std::filesystem::path(STAGED_PACKAGES) / "game" / std::string(BOOK)));
        std::vector<std::string> errors;
        // The theme's text is read through the assets, so the built content has to be mounted
        // first.
        engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
        std::string error;
        fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
        EXPECT_TRUE(fonts) << error;
        // The screen goes in as a content file, so that both Picture and the template check can
        // load it by its name.
        AddContent("WardrobePicture.xml", SCREEN);
        App::SetBook(std::string(BOOK));
    }

    // Opens the hair section of the book's wardrobe on a phone of that size and writes its picture.
    void Picture(engine::PixelSize size, const std::string& name) {
        // The renderer lives only as long as this call, which is why ui has to let go of it on the
        // last line.
        engine::render::Offscreen gpu = engine::render::Offscreen::Open(size);
        ASSERT_TRUE(gpu.renderer);
        sprites.SetRenderer(gpu.renderer.get());
        ui.SetRenderer(gpu.renderer.get(), fonts ? &*fonts : nullptr);
        // The size is set before the screen is instantiated, so the widgets are laid out for this
        // phone from their first frame.
        ui.SetScreen({size, {}});

        const auto screen = App::LoadPrefab("WardrobePicture");
        ASSERT_TRUE(screen);
        engine::Object& built = screen->Instantiate();
        auto* bar = built.FindDeep("Content")->GetComponent<ClosetSectionManager>();
        auto* list = built.FindDeep("List")->GetComponent<ClosetOptionManager>();
        // Both lookups can give null, when a template loses the component or an object is renamed,
        // so they are checked before use.
        ASSERT_TRUE(bar && list);
        bar->SetInitialSection(ClosetSection::hair);
        // Items and prices are two lists matched by position: 3 costs 25, 4 costs 1500 and 9 costs
        // 15, while the zeros leave 1, 2 and 8 free. The lone "2" is the option selected at the
        // start.
        list->OptionsShow(ClosetSection::hair, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "2",
                          {0, 0, 25, 1500, 40, 1500, 10, 0, 15});
        // Item 4 was given a price of 1500, so its badge is turned off by hand to look as a locked
        // item does, with the lock in place of the price.
        Mark(*list, "4", [](ClosetOptionButton& b) {
            engine::SetActive(b.m_locked, true);
            engine::SetActive(b.cost, false);
        });
        // The new and event marks are also set straight on the buttons, so the picture shows them
        // whatever the clock or the book's own lists say.
        Mark(*list, "5", [](ClosetOptionButton& b) { b.ShowNewMark(true); });
        Mark(*list, "7", [](ClosetOptionButton& b) { engine::SetActive(b.m_event, true); });
        // The frames come after the marks, so the sizes measured and the picture drawn below
        // include them.
        Frames(3);

        for (ClosetOptionButton* option : built.GetComponentsInChildren<ClosetOptionButton>()) {
            const engine::Rect tile = option->GetObject().GetTransform().LocalRect();
            // The shorter side is what counts: a tile of 200 by 80 fails, and one of 88 by 88 just
            // passes.
            EXPECT_GE(std::min(tile.width, tile.height), 88) << option->GetObject().Name();
        }
        const std::optional<engine::render::Image> drawn = ui.DrawNow(true);
        ASSERT_TRUE(drawn);
        const auto folder = std::filesystem::path(SHEETS_FOLDER) / "wardrobe";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(engine::render::SavePng(*drawn, folder / (name + ".png")));
        // A missing icon is reported only in the log, so the log is read once the options are
        // built and drawn.
        EXPECT_FALSE(Logged("Not found icon")) << "every hair option has its picture";
        // The order matters: the screen is destroyed, a frame runs with the renderer still
        // attached, and only then is the renderer taken away, before gpu goes out of scope.
        engine::Destroy(built);
        Frames(1);
        ui.SetRenderer(nullptr);
    }

    template <class Change>
    static void Mark(ClosetOptionManager& list, const std::string& item, Change change) {
        ClosetOptionButton* button = list.OptionGet(ClosetSection::hair, item);
        // The assert returns from Mark alone, so change is never run on a null button, and Picture
        // carries on with the item's name in the failure.
        ASSERT_NE(button, nullptr) << item;
        change(*button);
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    std::optional<engine::render::FontLibrary> fonts;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
};

// Check gives its findings as a list of strings, so comparing with an empty list prints each
// finding when the test fails. The test's own screen is checked with the widgets, so that a slip
// in it is not taken for one of theirs.
TEST_F(ClosetOptionsPicturesTest, TheWidgetTemplatesCheck) {
    for (const char* widget : {"Prefabs/Closet/SectionBar", "Prefabs/Closet/SectionButton", "Prefabs/Closet/OptionList",
                               "Prefabs/Closet/OptionButton", "WardrobePicture"}) {
        const auto found = assets.LoadTemplate(widget);
        ASSERT_TRUE(found) << widget;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << widget;
    }
}

TEST_F(ClosetOptionsPicturesTest, TheBarAndTheGridOnTallPhones) {
    // Picture destroys its screen and runs a frame before it returns, so the second phone starts
    // without the first one's widgets.
    Picture({720, 1280}, "sections-9x16");
    Picture({720, 1600}, "sections-9x20");
}

}  // namespace
}  // namespace core::testing
