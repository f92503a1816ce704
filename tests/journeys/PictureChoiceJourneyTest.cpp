// Picture choices played as a player would: a short episode of the default book asks what to wear, the book's
// picture screen comes up over the story, the journey taps a free picture, looks at a priced one, goes back to the
// free one and confirms, all by pointer events through the real hit test; the story goes on along the chosen
// branch. Another pays for a picture of the book's screen of two. Pictures of the screens, at a tall, a common and
// a square screen, go to build/pictures/pictures.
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
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicButtonsManager.h"
#include "player/pictures/GraphicOption.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
// An episode the book's package does not carry, so that the journey's own script plays.
constexpr int EPISODE = 6;
// Dressing for the moon on the book's own picture screen, as the third episode does, with the gown paid for.
constexpr std::string_view OUTFITS = R"(=== S06_E006
@ scene DAYWEAR bedroom_day In
Mireille: Sundown in an hour. Dress for the moon, the invitation says.
@ optionGroup outfit
@ optionPrices B
@ graphicButtons
choose
  - Sunset dress
      Mireille: The sunset dress. Coral and gold, like the sky.
  - Linen suit
      Mireille: The linen suit. Crumpled on purpose, I hope.
  - *Sequin gown
      Mireille: The sequin gown. You're going to be a lighthouse.
end
Mireille: Now, shoes.
)";
constexpr std::string_view OUTFITS_TITLE = "Dress for the moon";

// The book's screen of two pictures, with the market paid for.
constexpr std::string_view DUO = R"(=== S06_E006
@ scene EVENINGWEAR terrace_night In
Mireille: Tomorrow there is nothing on my list. Where do we go?
@ optionGroup date
@ optionPrices A
@ graphicButtons GraphicButtonsDuo
choose
  - Cliff walk
      Mireille: The cliffs at sunrise. I'll bring coffee.
  - * Night market
      Mireille: The night market. Far too many things on sticks.
end
)";
constexpr std::string_view DUO_TITLE = "Where do we go?";
// The price of the tier "A" in the game's configuration.
constexpr int MARKET_PRICE = 25;

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path PicturesFolder() {
    return JourneyPictures("pictures");
}

core::GraphicButtonsManager* PictureScreen() {
    core::NarrativeCanvas* canvas = StoryCanvas();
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
        EXPECT_EQ(SpilledTexts(), std::vector<std::string>{}) << "every word on the screen fits its box";
    }

    // The words shown on the picture screen that run past the edges of their box, even at their smallest size.
    std::vector<std::string> SpilledTexts() {
        std::vector<std::string> spilled;
        for (const engine::ui::Text* text : PictureScreen()->GetObject().GetComponentsInChildren<engine::ui::Text>()) {
            const int count = text->DisplayedCharacterCount();
            if (!text->IsActiveAndEnabled() || count == 0) {
                continue;
            }
            const engine::Rect box = text->GetTransform().LocalRect();
            const auto first = text->CharacterRect(0);
            const auto last = text->CharacterRect(count - 1);
            if (first && last && (first->x < box.x - 1 || last->XMax() > box.XMax() + 1)) {
                spilled.push_back(text->GetText());
            }
        }
        return spilled;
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
    WriteEpisode(OUTFITS);
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        windowSize = shape.size;
        OpenTheEpisode(shape.name, "Dress for the moon, the invitation says");
        ReadToThePictures(OUTFITS_TITLE);
        const int gems = core::App::GetGame()->Gems();
        Picture("nothing-selected", shape.name);

        std::vector<base::Json> pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 3u) << "every picture takes taps";
        // The free dress first, then the priced gown: the checkout shows its price.
        TapAt(pictures[0]);
        EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
        EXPECT_TRUE(PictureScreen()->_selectButton->IsEnabled());
        EXPECT_FALSE(PictureScreen()->_checkoutButton->IsEnabled());
        Picture("free-selected", shape.name);
        TapAt(pictures[2]);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
        EXPECT_TRUE(PictureScreen()->_checkoutButton->IsEnabled());
        EXPECT_TRUE(Shows("20")) << "the checkout shows the price";
        Picture("priced-selected", shape.name);

        // Back to the dress, and "Choose" settles it.
        pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 2u) << "the selected picture takes no tap";
        TapAt(pictures[0]);
        EXPECT_TRUE(StoryCanvas()->waitingForOptionSelection) << "selecting alone chooses nothing";
        const base::Json tapped = Run("tap Choose");
        EXPECT_TRUE(tapped.GetBool("ok")) << tapped.Dump();
        Run("until Coral and gold, like the sky");
        Run("wait 2");
        EXPECT_EQ(PictureScreen(), nullptr) << "the screen went with its fade";
        EXPECT_FALSE(Shows(OUTFITS_TITLE));
        EXPECT_EQ(core::App::GetGame()->Gems(), gems) << "a free picture costs nothing";
        Picture("after-choice", shape.name);
        const base::Json errors = Run("screen")["errors"];
        EXPECT_EQ(errors.Dump(), "[]");
        Quit();
    }
}

TEST_F(PictureChoiceJourney, APricedPictureOfTwoIsPaidForByTapping) {
    WriteEpisode(DUO);
    for (const Shape& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        windowSize = shape.size;
        OpenTheEpisode(shape.name, "Tomorrow there is nothing on my list");
        ReadToThePictures(DUO_TITLE);
        const int gems = core::App::GetGame()->Gems();
        ASSERT_GE(gems, MARKET_PRICE);
        Picture("duo-nothing-selected", shape.name);
        const std::vector<base::Json> pictures = PictureButtons();
        ASSERT_EQ(pictures.size(), 2u);
        TapAt(pictures[1]);
        EXPECT_EQ(Selected(), (std::vector<bool>{false, true}));
        Picture("duo-priced-selected", shape.name);
        const base::Json tapped = Run("tap Choose");
        EXPECT_TRUE(tapped.GetBool("ok")) << tapped.Dump();
        Run("until Far too many things on sticks");
        EXPECT_EQ(core::App::GetGame()->Gems(), gems - MARKET_PRICE) << "paid once";
        const auto& params = core::NarrativeCanvas::sharedParams;
        EXPECT_TRUE(core::App::GetGame()->HasPurchasedOption(BOOK, params.volumeID, params.volumeEID, "date_1"));
        const base::Json errors = Run("screen")["errors"];
        EXPECT_EQ(errors.Dump(), "[]");
        Quit();
    }
}

}  // namespace
}  // namespace journeys::testing
