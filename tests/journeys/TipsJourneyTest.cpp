// The first-time tips in a running game, over the story, in order, each closed by the player; a picture of each.

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/app/Device.h"
#include "engine/host/Preferences.h"
#include "home/tips/FTUE.h"
#include "home/tips/PopupFTUE.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path Pictures() {
    return JourneyPictures("tips");
}

class TipsJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    TipsJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }
};

TEST_P(TipsJourney, EachTipShowsInItsPlaceAndClosesWithATap) {
    Launch();
    Run("until " + std::string(STORY));
    // Past the book's opening and avatar creation, to the episode's first line, as a player's taps would go.
    ASSERT_TRUE(CompleteCreation(*session, windowSize));
    for (int i = 0; i < 200 && !Shows("Stop right"); ++i) {
        session->Execute("tap ClickScreen");
        Run("wait 0.5");
    }
    Run("wait 2");
    core::FTUE::ClearSteps();
    core::Device::Preferences()->SetInt(core::FTUE::FTUEPPrefs, 0);
    for (int step = 1; step <= core::FTUE::STEP_COUNT; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(core::FTUE::CheckFTUE(step));
        ASSERT_NE(core::PopupFTUE::Show(step), nullptr);
        Run("wait 1");
        EXPECT_EQ(Popup().value_or(""), "PopupFTUE");
        Run("shot " +
            (Pictures() / ("tip-" + std::to_string(step) + "-" + std::string(GetParam().name) + ".png")).string());
        Run("tap Ok");
        Run("wait 1");
        EXPECT_EQ(Popup().value_or(""), "");
        EXPECT_EQ(core::Device::Preferences()->GetInt(core::FTUE::FTUEPPrefs), step);
    }
    EXPECT_FALSE(core::FTUE::CheckFTUE(core::FTUE::STEP_COUNT + 1));
}

INSTANTIATE_TEST_SUITE_P(Phones, TipsJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
