// The villa map played as a player would: an episode of the journey's own sends its choices to the villa by day
// (with the first-visit hint), the villa by night and the beach house. The journey closes the hint, drags the map
// and chooses pins with real pointer events, a priced pin first without the gems and then with them, and opens the
// episode's settings from the map's home button. Pictures of each map at each screen shape go to
// build/pictures/villa.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"
#include "story/villa/DragVillaPlane.h"
#include "story/villa/OpenVillaManager.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
constexpr int EPISODE = 6;

// Three maps in a row: the villa by day with its hint, the villa by night, the beach house by night.
constexpr std::string_view WALK = R"(=== S06_E006
Me: The whole villa, and a free afternoon.
@ optionGroup walk
@ optionPrices A
@ openVilla day true
choose
  - Pool: dario, ines
      Me: The water is perfect.
  - *Terrace: mireille, tobin, lucan
      Me: Worth every gem, that view.
  - Beach: soraya
      Me: Sand between my toes.
  - Stay in and read
      Me: A quiet hour.
end
Me: The lanterns come on.
@ openVilla night
choose
  - &Garden: lucan, soraya
      Me: Fireflies.
  - Kitchen: tobin
      Me: Midnight toast.
  - Lounge: dario, ines, mireille, soraya
      Me: A late game of cards.
end
Me: Down on the sand, someone has lit a fire.
@ openVilla night_fire false openCasa
choose
  - Kitchen: dario, ines, lucan
      Me: Cocoa by the stove.
  - Lounge: mireille
      Me: One more chapter.
  - &Rooftop: tobin, soraya
      Me: Stars over the bay.
  - Go to bed
      Me: Tomorrow, then.
end
Me: What a day.
)";

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path VillaPictures() {
    return JourneyPictures("villa");
}

class VillaJourney : public Journey {
protected:
    VillaJourney() {
        std::filesystem::create_directories(VillaPictures());
        const story::CompiledStory compiled = story::CompileStory(WALK, "walk.story");
        const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(BOOK) / "Narrative";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S06_E{0:000}.bytes", EPISODE), std::ios::binary)
            << story::MakeScriptAsset(compiled, "en").Serialize();
        moreContent = {root / "content"};
    }

    // A new player's launch leads into the story scene; from there the journey's episode opens in its place.
    void LaunchIntoTheWalk(const Shape& shape) {
        windowSize = shape.size;
        Launch(shape.name);
        Run("until " + std::string(STORY));
        Run("wait 2");
        core::App::SetBook(std::string(BOOK));
        core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
        core::ScreenLoader::Open(STORY, true);
        for (int i = 0; i < 200 && !(StoryCanvas() != nullptr && StoryCanvas()->vrellRunner &&
                                     StoryCanvas()->vrellRunner->CurrentNodeName() == "S06_E006");
             ++i) {
            Run("wait 0.1");
        }
        ASSERT_NE(StoryCanvas(), nullptr);
    }

    // Taps through the lines until a map is up and still (its pan over), or the text shows.
    core::OpenVillaManager* UntilMap() {
        for (int turn = 0; turn < 600; ++turn) {
            core::OpenVillaManager* map = core::OpenVillaManager::Find();
            if (map != nullptr && !map->isClosed && map->dragVilla && !map->dragVilla->firstTouchAnim &&
                core::TransitionFX::Find() == nullptr) {
                Run("wait 0.5");
                return map;
            }
            // A line is tapped on while no map is up (a closing map covers the stage until it has faded).
            const core::NarrativeCanvas* canvas = StoryCanvas();
            if (map == nullptr && canvas != nullptr && !canvas->waitingForOptionSelection) {
                TapIfReachable("ClickScreen");
            }
            Run("wait 0.1");
        }
        const base::Json screen = Run("screen");
        ADD_FAILURE() << "no map came: " << screen.Dump();
        return nullptr;
    }
    // Taps the object of that name when a tap would reach it now (no fade or closing map over it).
    void TapIfReachable(std::string_view name) {
        const base::Json screen = Run("screen");
        for (const base::Json& button : screen["buttons"].Items()) {
            if (button.GetString("name") == name) {
                Run("tap " + std::string(name));
                return;
            }
        }
    }
    void UntilShows(std::string_view text) {
        for (int turn = 0; turn < 300 && !Shows(text); ++turn) {
            Run("wait 0.1");
        }
        EXPECT_TRUE(Shows(text)) << text;
    }

    // Taps pin i of the map on the screen, as a finger would.
    void TapPin(int i) {
        const core::NarrativeOption* pin = StoryCanvas()->villaOptionsButtonsList.at(static_cast<std::size_t>(i)).Get();
        ASSERT_NE(pin, nullptr);
        const engine::Vec2 pixel = PixelOf(pin->GetObject(), windowSize);
        Run(base::Format("tap {0} {1}", std::lround(pixel.x), std::lround(pixel.y)));
    }
    void Picture(std::string_view name, const Shape& shape) {
        Run("shot " + (VillaPictures() / (std::string(name) + "-" + std::string(shape.name) + ".png")).string());
    }
    // Drags the map across the middle of the screen, from one side to the other.
    void DragAcross(float fromFraction, float toFraction) {
        const float y = static_cast<float>(windowSize.height) * 0.45f;
        const auto width = static_cast<float>(windowSize.width);
        Run(base::Format("drag {0} {1} {2} {1}", static_cast<int>(width * fromFraction), static_cast<int>(y),
                         static_cast<int>(width * toFraction)));
    }
};

TEST_F(VillaJourney, ThePlayerClosesTheHintDragsTheMapAndPaysForAPin) {
    const Shape& shape = SHAPES[1];
    LaunchIntoTheWalk(shape);
    core::OpenVillaManager* map = UntilMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->tutorial->ActiveSelf()) << "the first visit shows the hint";
    Picture("villa-hint", shape);
    const float before = map->dragVilla->RootX();
    DragAcross(0.8f, 0.2f);
    Run("wait 1");
    EXPECT_EQ(map->dragVilla->RootX(), before) << "the hint holds the map still";
    Run("tap Got it");
    Run("wait 2.5");
    EXPECT_FALSE(map->tutorial->ActiveSelf());

    // A drag by the finger moves the picture, within its clamp.
    DragAcross(0.8f, 0.2f);
    Run("wait 1.5");
    EXPECT_LT(map->dragVilla->RootX(), before);
    EXPECT_GE(map->dragVilla->RootX(), map->dragVilla->minX);
    DragAcross(0.2f, 0.8f);
    Run("wait 1.5");
    Picture("villa-day", shape);

    // The priced pin without the gems: the store opens, and closed with nothing bought, nothing is paid and the
    // map stays up to choose again.
    core::Game& profile = *core::App::GetGame();
    profile.SetGems(3);
    TapPin(1);
    Run("wait 1");
    EXPECT_EQ(Popup(), "PopupStore");
    Run("tap Close");
    Run("wait 2");
    ASSERT_EQ(core::OpenVillaManager::Find(), map);
    EXPECT_FALSE(map->isClosed);
    EXPECT_TRUE(StoryCanvas()->openVilla);
    EXPECT_EQ(profile.Gems(), 3);

    // With the gems: paid, and the story goes on along the chosen pin's branch.
    profile.SetGems(100);
    const int price = StoryCanvas()->villaOptionsButtonsList.at(1)->Price;
    ASSERT_GT(price, 3);
    TapPin(1);
    EXPECT_TRUE(map->isClosed);
    Run("wait 0.2");
    Picture("villa-chosen", shape);
    UntilShows("Worth every gem");
    EXPECT_EQ(profile.Gems(), 100 - price);
    Run("wait 1");
    EXPECT_EQ(core::OpenVillaManager::Find(), nullptr) << "the map is gone once it has faded";

    // The night map, then the beach house: free pins.
    ASSERT_NE(UntilMap(), nullptr);
    EXPECT_FALSE(core::OpenVillaManager::Find()->tutorial->ActiveSelf());
    TapPin(1);
    UntilShows("Midnight toast");
    ASSERT_NE(UntilMap(), nullptr);
    EXPECT_EQ(core::OpenVillaManager::Find()->GetObject().Name(), "openCasa");
    TapPin(2);
    UntilShows("Stars over the bay");
    EXPECT_EQ(profile.Gems(), 100 - price) << "free pins cost nothing";
    const base::Json screen = Run("screen");
    EXPECT_EQ(screen["errors"].Dump(), "[]");
}

TEST_F(VillaJourney, EachMapAtATallAMiddleAndASquareScreen) {
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        LaunchIntoTheWalk(shape);
        core::OpenVillaManager* map = UntilMap();
        ASSERT_NE(map, nullptr);
        Run("wait 0.6");
        Picture("villa-hint", shape);
        Run("tap Got it");
        Run("wait 2.5");
        // However far the finger goes, the picture keeps within the clamp of its screen.
        DragAcross(0.05f, 0.95f);
        DragAcross(0.05f, 0.95f);
        Run("wait 2");
        const float limit = shape.name == "3x4" ? 2.5f : 3.0f;
        EXPECT_LE(map->dragVilla->RootX(), limit);
        EXPECT_NEAR(map->dragVilla->RootX(), limit, 0.05f);
        DragAcross(0.6f, 0.4f);
        Run("wait 2");
        Picture("villa-day", shape);
        // The map's home button: the episode's settings above the map, and back to the same map.
        Run("tap MapHome");
        Run("wait 1");
        EXPECT_EQ(Popup(), "PopupSettings");
        Picture("villa-settings", shape);
        Run("tap Back to the story");
        Run("wait 1");
        EXPECT_EQ(Popup(), std::nullopt);
        EXPECT_EQ(core::OpenVillaManager::Find(), map);
        TapPin(0);
        ASSERT_NE(UntilMap(), nullptr);
        Picture("villa-night", shape);
        TapPin(0);
        ASSERT_NE(UntilMap(), nullptr);
        Picture("casa-night", shape);
        TapPin(3);
        UntilShows("Tomorrow, then.");
        Quit();
    }
}

}  // namespace
}  // namespace journeys::testing
