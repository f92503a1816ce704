// The legal terms and the data-sharing options over a launched game, on each phone, answered by taps: the
// options open from the terms, Continue stays veiled while a legal switch is off, and Continue closes them. A
// picture of each goes to build/pictures/terms.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "home/terms/PopupTC.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path Pictures() {
    return JourneyPictures("terms");
}

class TermsJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    TermsJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }
    void Picture(std::string_view name) {
        Run("wait 1");
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 0.5");
    }
};

TEST_P(TermsJourney, ThePlayerSetsTheOptionsAndContinues) {
    Launch();
    Run("until 6_Narrative");
    // Past the book's opening and avatar creation, whose screens cover every popup, with taps as a player's would.
    ASSERT_TRUE(CompleteCreation(*session, windowSize));
    for (int i = 0; i < 200 && !Shows("Stop right"); ++i) {
        session->Execute("tap ClickScreen");
        Run("wait 0.5");
    }
    ASSERT_TRUE(Shows("Stop right"));
    Run("wait 2");
    for (const char* logical : {"Popups/PopupTC", "Popups/PopupOptionsTC"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }
    int closed = 0;
    core::PopupTC::Show([&] { ++closed; });
    Picture("terms");
    EXPECT_EQ(Popup().value_or(""), "PopupTC");

    Tap("Options");
    Run("wait 1");
    ASSERT_EQ(Popup().value_or(""), "PopupOptionsTC");
    // The launch has accepted the terms, so both legal switches come up on; one switched off veils Continue.
    Tap("TermsSwitch");
    Picture("options-blocked");
    Tap("Continue");
    EXPECT_EQ(Popup().value_or(""), "PopupOptionsTC") << "Continue is veiled while a legal switch is off";
    Tap("TermsSwitch");
    Tap("AdsSwitch");
    Picture("options");
    Tap("Continue");
    Run("wait 1");
    EXPECT_EQ(closed, 1);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TermsJourney, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
