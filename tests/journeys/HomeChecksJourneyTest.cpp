// The home's two questions of its start, over a running game on a narrow and a wide phone: a newer version of the
// game in the store, and new content to bring in. Each is answered by a real tap, and a picture of each goes to
// build/pictures/home.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";
// Past the book's introduction: the first line of the episode.
constexpr std::string_view FIRST_LINE = "Stop right";

struct Shape {
    std::string_view name;
    engine::PixelSize size;
};
constexpr Shape SHAPES[] = {{"9x20", {432, 960}}, {"3x4", {720, 960}}};

std::filesystem::path Pictures() {
    return std::filesystem::path(STORY_PICTURES).parent_path() / "home";
}

class HomeChecksJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    HomeChecksJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }
    void Picture(std::string_view name) {
        Run("wait 1");
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
};

TEST_P(HomeChecksJourney, TheUpdateAndNewContentQuestionsAnswerThePlayer) {
    Launch();
    Run("until " + std::string(STORY));
    for (int i = 0; i < 200 && !Shows(FIRST_LINE); ++i) {
        session->Execute("tap ClickScreen");
        Run("wait 0.5");
    }
    ASSERT_TRUE(Shows(FIRST_LINE));
    Run("wait 2");

    int updates = 0;
    int later = 0;
    core::PopupQuestion::Show(
        "newVersion", "newVersionBody", [&] { ++updates; }, [&] { ++later; }, "gameUpdateNow", "gameUpdateNotNow");
    Picture("new-version");
    EXPECT_TRUE(Shows("Update"));
    Run("tap Not now");
    Run("wait 1");
    EXPECT_EQ(later, 1);
    EXPECT_EQ(updates, 0);

    int taken = 0;
    core::PopupInfo::Show("new_content_title", "new_content_body", [&] { ++taken; });
    Picture("new-content");
    EXPECT_TRUE(Shows("New content!"));
    Run("tap OK");
    Run("wait 1");
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(Popup(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Phones, HomeChecksJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
