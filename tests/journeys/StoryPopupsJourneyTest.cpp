// The story's own popups over a running episode, on a tall, a middle and a square phone: the new couple, the object
// and player names vetted by the backend's filter, the restart popup with its question, the next-season prompt, the
// rating prompt, the thanks for an update, the home's update and new-content questions, the episode's settings and the
// settings hub. Each is answered by real taps and typing, and a picture of each goes to build/pictures/popups.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/rating/PopupGameUpdate.h"
#include "home/rating/PopupRateUs.h"
#include "home/settings/PopupHUB.h"
#include "story/popups/PopupCouple.h"
#include "story/popups/PopupNarrativeReset.h"
#include "story/popups/PopupObjectName.h"
#include "story/popups/PopupPlayerName.h"
#include "story/popups/PopupPromoteNextSeason.h"
#include "story/stage/TransitionFX.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view STORY = "6_Narrative";
// Past the book's introduction: the first line of the episode.
constexpr std::string_view FIRST_LINE = "Stop right";
// A few lines on, the first cast member's introduction plays.
constexpr std::string_view INTRODUCTION = "Runtime - MarovanCTS";

using engine::testing::Shape;
using engine::testing::SHAPES;

std::filesystem::path Pictures() {
    return JourneyPictures("popups");
}

class StoryPopupsJourney : public Journey, public ::testing::WithParamInterface<Shape> {
protected:
    StoryPopupsJourney() {
        std::filesystem::create_directories(Pictures());
        windowSize = GetParam().size;
    }

    void IntoTheStory() {
        Launch();
        Run("until " + std::string(STORY));
        // The opening and avatar creation, then the first lines go on with taps, as a player's would.
        ASSERT_TRUE(CompleteCreation(*session, windowSize));
        for (int i = 0; i < 200 && !Shows(FIRST_LINE); ++i) {
            session->Execute("tap ClickScreen");
            Run("wait 0.5");
        }
        ASSERT_TRUE(Shows(FIRST_LINE));
        Run("wait 2");
    }
    // Waits for the popup's entrance, then takes its picture.
    void Picture(std::string_view name, double settle = 1) {
        Run("wait " + std::to_string(settle));
        Run("shot " + (Pictures() / (std::string(name) + "-" + std::string(GetParam().name) + ".png")).string());
    }
    void Tap(std::string_view what) {
        Run("tap " + std::string(what));
        Run("wait 1");
    }
    std::string Front() { return Popup().value_or(""); }
    bool Introducing() {
        const engine::Scene& scene = session->GetEngine().GetWorld().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            if (scene.Root(i).Name() == INTRODUCTION && scene.Root(i).ActiveInHierarchy()) {
                return true;
            }
        }
        return false;
    }
    // The root of whatever a tap in the middle of the screen would reach.
    std::string TopAtCentre() {
        const engine::PixelSize size = GetParam().size;
        const engine::ui::Graphic* hit = session->GetEngine().GetInterface().Raycast(
            {static_cast<float>(size.width) / 2, static_cast<float>(size.height) / 2});
        if (hit == nullptr) {
            return "nothing";
        }
        const engine::Object* object = &hit->GetObject();
        while (object->Parent() != nullptr) {
            object = object->Parent();
        }
        return object->Name();
    }
};

TEST_P(StoryPopupsJourney, EachStoryPopupAnswersThePlayer) {
    IntoTheStory();
    ASSERT_EQ(Scene(), STORY);
    for (const char* logical :
         {"Popups/PopupCouple", "Popups/PopupObjectName", "Popups/PopupPlayerName", "Popups/PopupNarrativeReset",
          "Popups/PopupPromoteNextSeason", "Popups/PopupQuestion"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    // The new couple: both portraits, then the second alone; a tap closes it once its entrance has played.
    int couplesClosed = 0;
    core::PopupCouple::Show(BOOK, "mireille", "dario", [&] { ++couplesClosed; });
    Run("wait 0.4");
    Run("tap Close");
    EXPECT_EQ(Front(), "PopupCouple") << "locked during its entrance";
    Picture("couple", 1.5);
    Tap("Close");
    EXPECT_EQ(couplesClosed, 1);
    core::PopupCouple::Show(BOOK, "nobody", "ines", [&] { ++couplesClosed; });
    Picture("couple-single", 2);
    Tap("Close");
    EXPECT_EQ(couplesClosed, 2);

    // An object's name: refused on the spot for a letter outside the set, then vetted by the backend.
    std::vector<std::string> objectNames;
    core::PopupObjectName* naming = core::PopupObjectName::Show(
        [&](const std::string& name, core::PopupObjectName&) { objectNames.push_back(name); });
    ASSERT_NE(naming, nullptr);
    Picture("object-name");
    Run("type José");
    Tap("Done");
    EXPECT_EQ(Front(), "PopupObjectName");
    Picture("object-name-refused", 0);
    Run("back");
    Run("tap 8 8");
    Run("wait 1");
    EXPECT_EQ(Front(), "PopupObjectName") << "neither the back key nor the background closes it";
    naming->inputField->SetText("");
    Tap("Field");
    Run("type Sea Breeze");
    Picture("object-name-typed", 0.2);
    Tap("Done");
    Run("wait 1");
    EXPECT_EQ(objectNames, std::vector<std::string>{"Sea Breeze"});
    EXPECT_EQ(Front(), "");

    // The player's name proposes the name kept for the book, or the default.
    std::vector<std::string> playerNames;
    core::PopupPlayerName::Show([&](const std::string& name) { playerNames.push_back(name); });
    Picture("player-name");
    Tap("Ok");
    Run("wait 1");
    EXPECT_EQ(playerNames, std::vector<std::string>{std::string(core::PopupPlayerName::DEFAULT_PLAYER_NAME)});

    // The restart popup: in the first episode only the season can be restarted; four episodes in, the last
    // episode and its volume too. The season asks first.
    int restartClosed = 0;
    core::PopupNarrativeReset::Show([&] { ++restartClosed; });
    Picture("restart-first-episode");
    EXPECT_FALSE(session->Execute("tap Volume").GetBool("ok")) << "a restart that cannot be used takes no tap";
    Run("back");
    Run("wait 1");
    EXPECT_EQ(restartClosed, 1);
    core::App::GetGame()->PlayingEpisodeSet(std::string(BOOK), 4);
    core::PopupNarrativeReset::Show([&] { ++restartClosed; });
    Picture("restart");
    Tap("Season");
    EXPECT_EQ(Front(), "PopupQuestion");
    Picture("restart-season-question", 0.2);
    Tap("No");
    EXPECT_EQ(Front(), "PopupNarrativeReset") << "no keeps the restart popup";
    Tap("Close");
    EXPECT_EQ(restartClosed, 2);
    EXPECT_EQ(core::App::GetGame()->PlayingEpisodeGet(std::string(BOOK)), 4);

    // The next season: "Play now" starts it before the prompt has gone.
    std::vector<std::string> calls;
    core::PopupPromoteNextSeason::Show(
        core::App::Library()->GetBook(std::string_view("sunvara_4")), [&] { calls.emplace_back("hide"); },
        [&] { calls.emplace_back("start"); });
    Picture("next-season");
    Tap("Play now");
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "hide"}));
    EXPECT_EQ(Front(), "");
}

TEST_P(StoryPopupsJourney, TheRatingPromptAndTheUpdateThanksAnswerThePlayer) {
    IntoTheStory();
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

    // The thanks for an update reveals its gems as it closes, and pays them when the player collects them.
    core::Game* game = core::App::GetGame();
    const int gems = game->Gems();
    int closed = 0;
    core::PopupGameUpdate::Show([&] { ++closed; });
    Picture("game-update");
    Tap("Claim");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game->Gems(), gems);
    Picture("game-update-reward");
    Tap("Tap to collect");
    Run("wait 1");
    EXPECT_EQ(game->Gems(), gems + 250);
    EXPECT_EQ(Front(), "");
}

// The home's questions of its start, over the story as over any screen: a newer version in the store, and new
// content to bring in.
TEST_P(StoryPopupsJourney, TheUpdateAndNewContentQuestionsAnswerThePlayer) {
    IntoTheStory();
    int updates = 0;
    int later = 0;
    core::PopupQuestion::Show(
        "newVersion", "newVersionBody", [&] { ++updates; }, [&] { ++later; }, "gameUpdateNow", "gameUpdateNotNow");
    Picture("new-version");
    EXPECT_TRUE(Shows("Update"));
    Tap("Not now");
    EXPECT_EQ(later, 1);
    EXPECT_EQ(updates, 0);

    int taken = 0;
    core::PopupInfo::Show("new_content_title", "new_content_body", [&] { ++taken; });
    Picture("new-content");
    EXPECT_TRUE(Shows("New content!"));
    Tap("OK");
    EXPECT_EQ(taken, 1);
}

TEST_P(StoryPopupsJourney, TheEpisodesSettingsAndTheHubAnswerThePlayer) {
    // The tall phone is an Android one, the others iPhones, where the hub offers the account's deletion.
    const bool iPhone = GetParam().name != "9x20";
    platform = iPhone ? engine::Platform::Ios : engine::Platform::Android;
    IntoTheStory();
    for (const char* logical : {"Popups/PopupSettings", "Popups/PopupHUB"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    // The story's home button: both switches off and on again, then back to the story.
    Tap("Home");
    ASSERT_EQ(Front(), "PopupSettings");
    Picture("episode-settings", 0);
    Tap("Sound effects");
    Tap("Music");
    EXPECT_FALSE(core::Game::Fx());
    EXPECT_FALSE(core::Game::Music());
    Picture("episode-settings-off", 0);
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

    // The hub, as the home scene opens it: a switch, the sign-in, the share sheet with the game's link, and the
    // deletion only on the iPhone.
    ASSERT_NE(core::PopupHUB::Show(), nullptr);
    Picture("hub");
    EXPECT_EQ(Shows("Delete my account"), iPhone);
    Tap("Notifications");
    EXPECT_FALSE(core::Game::Notifications());
    Picture("hub-notifications-off", 0);
    Tap("Notifications");
    Tap("Sign in");
    EXPECT_EQ(Front(), "PopupSignin");
    Tap("Close");
    EXPECT_EQ(Front(), "PopupHUB");
    Tap("Share");
    EXPECT_TRUE(Shows("Simulated share sheet"));
    Picture("hub-share-sheet", 0);
    Tap("Copy");
    EXPECT_FALSE(Shows("Simulated share sheet"));
    EXPECT_EQ(Front(), "PopupHUB");
    if (iPhone) {
        Tap("DeleteAccount");
        EXPECT_EQ(Front(), "PopupDeleteAccount");
        Tap("Keep my account");
        EXPECT_EQ(Front(), "PopupHUB");
    }
    Tap("Close");
    EXPECT_EQ(Front(), "");

    // Out of the episode, to the home scene.
    Tap("Home");
    Tap("Leave the episode");
    Run("until 2_MyLibrary");
    EXPECT_EQ(Front(), "");
    // The backend heard of the link shared from the hub and of the episode left.
    const std::vector<base::Json> events = AnalyticsEvents();
    const auto heard = [&events](std::string_view name, std::string_view parameter = {}, std::string_view value = {}) {
        return std::ranges::any_of(events, [=](const base::Json& event) {
            return event.GetString("name") == name &&
                   (parameter.empty() || At(event, {"params", parameter}).Dump() == value);
        });
    };
    EXPECT_TRUE(heard("social_action", "social_action_id", R"("SEND_LINK")"));
    EXPECT_TRUE(heard("episode_exit"));
}

// A popup the story opens while a cut-scene plays comes over the cut-scene, and takes the taps meant for it.
TEST_P(StoryPopupsJourney, APopupComesOverARunningCutScene) {
    IntoTheStory();
    for (int i = 0; i < 40 && !Introducing(); ++i) {
        session->Execute("tap ClickScreen");
        Run("wait 0.3");
    }
    ASSERT_TRUE(Introducing());
    std::vector<std::string> names;
    core::PopupPlayerName::Show([&](const std::string& name) { names.push_back(name); });
    Picture("over-cut-scene", 0.8);
    ASSERT_TRUE(Introducing()) << "the introduction still plays under the popup";
    EXPECT_EQ(TopAtCentre(), "PopupsUI") << "the popup's button lies under the introduction";

    // The loading overlay covers the popup, and the screen fade covers both.
    core::App::ShowLoading(true);
    Run("wait 0.2");
    EXPECT_EQ(TopAtCentre(), "CoreInstance");
    core::TransitionFX::Start(core::TransitionFX::PLAIN);
    Run("wait 0.2");
    EXPECT_EQ(TopAtCentre(), "TransitionFX");
    core::TransitionFX::Stop();
    core::App::ShowLoading(false);
    Run("wait 0.4");

    EXPECT_TRUE(session->Execute("tap Ok").GetBool("ok"));
    Run("wait 1");
    EXPECT_EQ(names.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Phones, StoryPopupsJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys::testing
