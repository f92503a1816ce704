// A picture choice played as a player would: a short episode of the default book asks where the evening goes,
// the book's picture screen comes up over the story, the journey taps a free picture, looks at a priced one, goes
// back to the free one and confirms, all by pointer events through the real hit test; the story goes on along the
// chosen branch. Pictures of the screen, at a tall, a common and a square screen, go to build/pictures/pictures.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Format.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "player/pictures/GraphicOption.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
// An episode the book's package does not carry, so that the journey's own script plays.
constexpr int EPISODE = 6;
constexpr std::string_view EVENING = R"(=== S06_E006
@ scene PARTYWEAR terrace_night In
Mireille: The night is young, and so are we. Where shall we take it?
@ optionGroup evening
@ optionPrices C
@ graphicButtons
choose
  - The pool
      Mireille: The pool it is. Mind the lanterns.
  - * The beach
      Mireille: A fire by the sea. Bring the blanket.
  - The garden
      Mireille: Roses it is.
  - The terrace
      Mireille: Then we stay right here.
end
Mireille: Good choice.
)";
constexpr std::string_view SCREEN_TITLE = "Where to tonight?";

// The book's wide picture screen, with a priced walk at the end.
constexpr std::string_view MORNING = R"(=== S06_E006
@ scene DAYWEAR terrace_day In
Mireille: You're up early. The whole morning is ours.
@ optionGroup morning
@ optionPrices A
@ graphicButtons GraphicButtonsMorning
choose
  - A swim
      Mireille: Last one in makes the coffee.
  - Breakfast in bed
      Mireille: I'll bring the pastries.
  - * A walk on the beach
      Mireille: Bare feet, then. The sand is still cool.
end
)";
constexpr std::string_view MORNING_TITLE = "How does the morning start?";
// The price of the tier "A" in the game's configuration.
constexpr int WALK_PRICE = 25;

struct Shape {
    std::string_view name;
    engine::PixelSize size;
};
constexpr Shape SHAPES[] = {{"9x20", {432, 960}}, {"9x16", {540, 960}}, {"3x4", {720, 960}}};

std::filesystem::path PicturesFolder() {
    return std::filesystem::path(STORY_PICTURES).parent_path() / "pictures";
}

core::NarrativeCanvas* Canvas() {
    return core::NarrativeCanvas::GetInstance();
}

core::GraphicButtonsManager* PictureScreen() {
    core::NarrativeCanvas* canvas = Canvas();
    return canvas != nullptr ? canvas->graphicButtonsManager.Get() : nullptr;
}

class PictureChoiceJourney : public Journey {
protected:
    PictureChoiceJourney() { std::filesystem::create_directories(PicturesFolder()); }

    void WriteEpisode(std::string_view source) {
        const story::CompiledStory compiled = story::CompileStory(source, "episode.story");
        const std::filesystem::path folder = root / "content" / "Books" / "BooksData" / std::string(BOOK) / "Narrative";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / base::Format("Narrative_S06_E{0:000}.bytes", EPISODE), std::ios::binary)
            << story::MakeScriptAsset(compiled, "en").Serialize();
        moreContent = {root / "content"};
    }

    // A new player's launch leads into the book's first episode; from there the story scene opens on the
    // journey's episode, as the home scene would.
    void OpenTheEpisode(std::string_view device, std::string_view firstLine) {
        Launch(device);
        Run("until " + std::string(STORY));
        ASSERT_EQ(Scene(), STORY);
        core::App::SetBook(std::string(BOOK));
        core::NarrativeCanvas::sharedParams = {};
        core::NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
        core::ScreenLoader::Open(STORY, true);
        Run("wait 1");
        Run("until " + std::string(firstLine));
    }

    // Taps on through the lines until the picture screen stands still.
    void ReadToThePictures(std::string_view title) {
        for (int turn = 0; turn < 200 && PictureScreen() == nullptr; ++turn) {
            const base::Json screen = Run("screen");
            for (const base::Json& button : screen["buttons"].Items()) {
                if (button.GetString("name") == "ClickScreen") {
                    Run("tap ClickScreen");
                    break;
                }
            }
            Run("wait 0.25");
        }
        ASSERT_NE(PictureScreen(), nullptr) << "the picture screen came up";
        Run("until " + std::string(title));
        Run("wait 1");
    }

    // The tap areas the pictures lay over their cards, as the driver reaches them, in reading order.
    std::vector<base::Json> PictureButtons() {
        const core::GraphicButtonsManager* screen = PictureScreen();
        std::vector<std::string> names;
        for (const auto& slot : screen->graphicButtons) {
            if (slot && slot->Option() != nullptr) {
                names.push_back(slot->Option()->GetObject().Name());
            }
        }
        std::vector<base::Json> found;
        const base::Json now = Run("screen");
        for (const base::Json& button : now["buttons"].Items()) {
            if (std::ranges::find(names, button.GetString("name")) != names.end()) {
                found.push_back(button);
            }
        }
        std::ranges::sort(found, [](const base::Json& a, const base::Json& b) {
            const auto rowA = a["y"].AsInt64() / 40, rowB = b["y"].AsInt64() / 40;
            return rowA != rowB ? rowA < rowB : a["x"].AsInt64() < b["x"].AsInt64();
        });
        return found;
    }
    void TapAt(const base::Json& button) {
        Run("tap " + std::to_string(button["x"].AsInt64()) + " " + std::to_string(button["y"].AsInt64()));
        Run("wait 0.3");
    }
    void Picture(std::string_view name, std::string_view shape) {
        Run("shot " + (PicturesFolder() / (std::string(name) + "-" + std::string(shape) + ".png")).string());
    }
    std::vector<bool> Selected() {
        std::vector<bool> selected;
        for (const auto& slot : PictureScreen()->graphicButtons) selected.push_back(slot->IsSelected());
        return selected;
    }
};

TEST_F(PictureChoiceJourney, APlayerPicksAPictureAndConfirmsItByTapping) {
    WriteEpisode(EVENING);
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        windowSize = shape.size;
        OpenTheEpisode(shape.name, "The night is young");
        ReadToThePictures(SCREEN_TITLE);
        const int gems = core::App::GetGame()->Gems();
        Picture("nothing-selected", shape.name);

        std::vector<base::Json> pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 4u) << "every picture takes taps";
        // The free pool first, then the priced beach: the checkout shows its price.
        TapAt(pictures[0]);
        EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false, false}));
        EXPECT_TRUE(PictureScreen()->_selectButton->IsEnabled());
        EXPECT_FALSE(PictureScreen()->_checkoutButton->IsEnabled());
        Picture("free-selected", shape.name);
        TapAt(pictures[1]);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, false}));
        EXPECT_TRUE(PictureScreen()->_checkoutButton->IsEnabled());
        EXPECT_TRUE(Shows("29")) << "the checkout shows the price";
        Picture("priced-selected", shape.name);

        // Back to the pool, and "Choose" settles it.
        pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 3u) << "the selected picture takes no tap";
        TapAt(pictures[0]);
        EXPECT_TRUE(Canvas()->waitingForOptionSelection) << "selecting alone chooses nothing";
        const base::Json tapped = Run("tap Choose");
        EXPECT_TRUE(tapped.GetBool("ok")) << tapped.Dump();
        Run("until Mind the lanterns");
        EXPECT_TRUE(Shows("The pool it is."));
        Run("wait 2");
        EXPECT_EQ(PictureScreen(), nullptr) << "the screen went with its fade";
        EXPECT_FALSE(Shows(SCREEN_TITLE));
        EXPECT_EQ(core::App::GetGame()->Gems(), gems) << "a free picture costs nothing";
        Picture("after-choice", shape.name);
        const base::Json errors = Run("screen")["errors"];
        EXPECT_EQ(errors.Dump(), "[]");
        Quit();
    }
}

TEST_F(PictureChoiceJourney, APricedPictureOfTheWideScreenIsPaidForByTapping) {
    WriteEpisode(MORNING);
    for (const Shape& shape : {SHAPES[0], SHAPES[2]}) {
        SCOPED_TRACE(shape.name);
        windowSize = shape.size;
        OpenTheEpisode(shape.name, "The whole morning is ours");
        ReadToThePictures(MORNING_TITLE);
        const int gems = core::App::GetGame()->Gems();
        ASSERT_GE(gems, WALK_PRICE);
        Picture("morning-nothing-selected", shape.name);
        const std::vector<base::Json> pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 3u);
        TapAt(pictures[2]);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
        Picture("morning-priced-selected", shape.name);
        const base::Json tapped = Run("tap Choose");
        EXPECT_TRUE(tapped.GetBool("ok")) << tapped.Dump();
        Run("until The sand is still cool");
        EXPECT_EQ(core::App::GetGame()->Gems(), gems - WALK_PRICE) << "paid once";
        const auto& params = core::NarrativeCanvas::sharedParams;
        EXPECT_TRUE(core::App::GetGame()->HasPurchasedOption(BOOK, params.volumeID, params.volumeEID, "morning_2"));
        const base::Json errors = Run("screen")["errors"];
        EXPECT_EQ(errors.Dump(), "[]");
        Quit();
    }
}

}  // namespace
}  // namespace journeys::testing
