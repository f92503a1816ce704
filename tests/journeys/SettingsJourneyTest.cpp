// The settings over a running episode, on a tall, a middle and a square phone: the episode's settings from the
// story's home button and its back key, with their switches, the way back to the story and the way out to the home
// scene; and the settings hub with its switches and sign-in, on the iPhone with its account-deletion link. A
// picture of each goes to build/pictures/settings.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "home/settings/PopupHUB.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";
// Past the book's introduction: the first line of the episode.
constexpr std::string_view FIRST_LINE = "Stop right";

struct Phone {
    std::string_view name;
    engine::PixelSize size;
    engine::Platform platform;
};
constexpr Phone PHONES[] = {{"9x20", {432, 960}, engine::Platform::Android},
                            {"9x16", {540, 960}, engine::Platform::Ios},
                            {"3x4", {720, 960}, engine::Platform::Ios}};

std::filesystem::path Pictures() {
    return std::filesystem::path(STORY_PICTURES).parent_path() / "settings";
}

class SettingsJourney : public Journey, public ::testing::WithParamInterface<Phone> {
protected:
    SettingsJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
        platform = GetParam().platform;
    }

    void IntoTheStory() {
        Launch();
        Run("until " + std::string(STORY));
        for (int i = 0; i < 200 && !Shows(FIRST_LINE); ++i) {
            session->Execute("tap ClickScreen");
            Run("wait 0.5");
        }
        ASSERT_TRUE(Shows(FIRST_LINE));
        Run("wait 2");
    }
    void Picture(std::string_view name) {
        Run("wait 1");
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 1");
    }
    std::string Front() { return Popup().value_or(""); }
};

TEST_P(SettingsJourney, TheEpisodesSettingsAndTheHubAnswerThePlayer) {
    IntoTheStory();
    for (const char* logical : {"Popups/PopupSettings", "Popups/PopupHUB"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    // The story's home button: both switches off and on again, then back to the story.
    Tap("Home");
    ASSERT_EQ(Front(), "PopupSettings");
    Picture("episode-settings");
    Tap("Sound effects");
    Tap("Music");
    EXPECT_FALSE(core::Game::Fx());
    EXPECT_FALSE(core::Game::Music());
    Picture("episode-settings-off");
    Tap("Sound effects");
    Tap("Music");
    EXPECT_TRUE(core::Game::Fx());
    EXPECT_TRUE(core::Game::Music());
    Tap("Back to the story");
    EXPECT_EQ(Front(), "");
    EXPECT_TRUE(Shows(FIRST_LINE));

    // The back key opens it and closes it again.
    Run("back");
    Run("wait 1");
    EXPECT_EQ(Front(), "PopupSettings");
    Run("back");
    Run("wait 1");
    EXPECT_EQ(Front(), "");

    // The hub, as the home scene opens it: the deletion link only on the iPhone, a switch, and the sign-in.
    core::PopupHUB* hub = core::PopupHUB::Show();
    ASSERT_NE(hub, nullptr);
    Picture("hub");
    EXPECT_EQ(Shows("Delete my account"), GetParam().platform == engine::Platform::Ios);
    Tap("Notifications");
    EXPECT_FALSE(core::Game::Notifications());
    Picture("hub-notifications-off");
    Tap("Notifications");
    Tap("Sign in");
    EXPECT_EQ(Front(), "PopupSignin");
    Tap("Close");
    EXPECT_EQ(Front(), "PopupHUB");
    Tap("Close");
    EXPECT_EQ(Front(), "");

    // Out of the episode, to the home scene.
    Tap("Home");
    Tap("Leave the episode");
    Run("until 2_MyLibrary");
    EXPECT_EQ(Front(), "");
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsJourney, ::testing::ValuesIn(PHONES),
                         [](const ::testing::TestParamInfo<Phone>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
