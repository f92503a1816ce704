// The rating prompt and the thanks for an update over a running game, on a narrow and a wide phone: each is
// answered by real taps, and a picture of each panel goes to build/pictures/popups.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "home/rating/PopupGameUpdate.h"
#include "home/rating/PopupRateUs.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";
// The episode's first line, past the book's introduction.
constexpr std::string_view FIRST_LINE = "Stop right";

struct Shape {
    std::string_view name;
    engine::PixelSize size;
};
constexpr Shape SHAPES[] = {{"9x20", {432, 960}}, {"3x4", {720, 960}}};

std::filesystem::path Pictures() {
    return std::filesystem::path(STORY_PICTURES).parent_path() / "popups";
}

class RatingJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    RatingJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }

    void Picture(std::string_view name, double settle = 1) {
        Run("wait " + std::to_string(settle));
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 1");
    }
    std::string Front() { return Popup().value_or(""); }
};

TEST_P(RatingJourney, TheRatingPromptAndTheUpdateThanksAnswerThePlayer) {
    Launch();
    Run("until " + std::string(STORY));
    // Past the book's introduction, which covers every popup, with taps as a player's.
    for (int i = 0; i < 200 && !Shows(FIRST_LINE); ++i) {
        session->Execute("tap ClickScreen");
        Run("wait 0.5");
    }
    ASSERT_TRUE(Shows(FIRST_LINE));
    Run("wait 2");
    for (const char* logical : {"Popups/PopupRateUs", "Popups/PopupGameUpdate"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    // The question, then the second chance after a "no"; a second "no" ends the asking.
    int hidden = 0;
    core::PopupRateUs::Show([&] { ++hidden; });
    Picture("rate-us");
    Tap("Not really");
    EXPECT_EQ(Front(), "PopupRateUs");
    Picture("rate-us-again");
    Tap("No, thanks");
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Front(), "");
    EXPECT_TRUE(core::Game::RateUsPopupSeen());

    // The thanks for an update pays its gems as it closes.
    core::Game* game = core::App::GetGame();
    const int gems = game->Gems();
    int closed = 0;
    core::PopupGameUpdate::Show([&] { ++closed; });
    Picture("game-update");
    Tap("Claim");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game->Gems(), gems + 250);
    EXPECT_EQ(Front(), "");
}

INSTANTIATE_TEST_SUITE_P(Phones, RatingJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
