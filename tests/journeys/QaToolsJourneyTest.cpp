// The testers' tools are in every build, and only the deployment with the debug tools reaches them: a player's game
// (the default deployment) shows neither the QA button at home nor the story's QA panel, while a launch opened with
// "?deployment=dev" shows both.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/journeys/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view DEV_LINK = "?deployment=dev";
constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view HOME = "2_MyLibrary";
constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view PANEL = "DebugCanvas";
// The testers' objects are named so, in the scenes and in the kit.
constexpr std::string_view TOOL_PREFIX = "Debug";

// A testers' object is switched on when it would show with its surroundings: the first episode's story scene, for
// one, lies hidden under the avatar's creation. What lies inside a tool belongs to it.
void CollectSwitchedOnTools(const engine::Object& object, std::vector<std::string>& on) {
    if (object.Name().starts_with(TOOL_PREFIX)) {
        if (object.ActiveSelf()) {
            on.push_back(object.Name());
        }
        return;
    }
    for (std::size_t child = 0; child < object.ChildCount(); ++child) {
        CollectSwitchedOnTools(object.Child(child), on);
    }
}

// The testers' objects switched on now, in the scene and among the objects kept across scenes (the popups).
std::vector<std::string> SwitchedOnTools() {
    std::vector<std::string> on;
    engine::World& world = engine::World::Current();
    for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
        for (std::size_t root = 0; root < scene->RootCount(); ++root) {
            CollectSwitchedOnTools(scene->Root(root), on);
        }
    }
    return on;
}

bool Has(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class QaToolsReachJourney : public Journey {
protected:
    // The testers' objects switched on in the first episode's story, then at home, then in an episode of the
    // book opened from home, where the story's QA panel shows or not.
    struct Reached {
        std::vector<std::string> story;
        std::vector<std::string> home;
        std::vector<std::string> episode;
        bool panelVisible = false;
        bool debugMode = false;
    };
    Reached FirstEpisodeThenHome() {
        Reached reached;
        Launch();
        Arrive(STORY);
        reached.story = SwitchedOnTools();
        reached.debugMode = core::App::IsDebugMode();
        core::App::GetGame()->PlayerNameSet("sunvara_6", "Rosa");
        core::App::GetGame()->Save(true, true);
        Run("wait 2");
        Quit();
        Launch();
        Arrive(HOME);
        reached.home = SwitchedOnTools();
        OpenEpisode(*session, BOOK, 2);
        reached.episode = SwitchedOnTools();
        const engine::Object* canvas = engine::World::Current().ActiveScene().Find("NarrativeCanvas");
        const engine::Object* panel = canvas != nullptr ? canvas->FindDeep(PANEL) : nullptr;
        reached.panelVisible = panel != nullptr && panel->ActiveInHierarchy();
        return reached;
    }
};

TEST_F(QaToolsReachJourney, APlayersGameReachesNoneOfTheTools) {
    const Reached reached = FirstEpisodeThenHome();
    EXPECT_FALSE(reached.debugMode);
    EXPECT_EQ(reached.story, std::vector<std::string>{});
    EXPECT_EQ(reached.home, std::vector<std::string>{});
    EXPECT_EQ(reached.episode, std::vector<std::string>{});
    EXPECT_FALSE(reached.panelVisible);
    EXPECT_FALSE(core::App::IsDebugMode());
}

TEST_F(QaToolsReachJourney, TheDebugDeploymentShowsThem) {
    launchLink = DEV_LINK;
    const Reached reached = FirstEpisodeThenHome();
    EXPECT_TRUE(reached.debugMode);
    EXPECT_TRUE(Has(reached.story, PANEL)) << ::testing::PrintToString(reached.story);
    EXPECT_TRUE(Has(reached.episode, PANEL)) << ::testing::PrintToString(reached.episode);
    EXPECT_TRUE(reached.panelVisible);
    EXPECT_TRUE(core::App::IsDebugMode());
}

}  // namespace
}  // namespace journeys::testing
