// The lives counter in a top bar over the running game on a narrow phone: counting down to the next ticket, full,
// and with infinite lives; a tap on it opens the store. Pictures go to build/journeys.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "economy/lives/LivesMark.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "tests/journeys/JourneyFixture.h"

namespace journeys::testing {
namespace {

constexpr std::int64_t MINUTE = 60;

// A sand top bar over the dimmed game, holding the counter where the screens put it, with the scene's runner that
// the story scene lacks.
constexpr std::string_view TOP_BAR = R"(<object name="LivesBar" anchor="stretch">
  <Canvas sortingOrder="200"/>
  <Runner id="LivesBar"/>
  <Image color="@dusk 70%"/>
  <object name="Bar" anchor="stretch-top" pivot="0.5 1" height="136">
    <Image color="@sand"/>
    <object name="Lives" use="ui/LivesMark" anchor="top-right" pivot="1 1" x="-24" y="-24"/>
  </object>
</object>
)";

class LivesMarkJourney : public Journey {
protected:
    LivesMarkJourney() {
        windowSize = {432, 960};
        std::filesystem::create_directories(root / "content" / "ui");
        std::ofstream(root / "content" / "ui" / "LivesBar.xml") << TOP_BAR;
        moreContent = {root / "content"};
    }
};

TEST_F(LivesMarkJourney, TheCounterShowsItsThreeStatesAndATapOpensTheStore) {
    Launch();
    Run("until 6_Narrative");
    Run("wait 2");
    const auto bar = session->GetEngine().GetAssets().LoadTemplate("ui/LivesBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->Check(), std::vector<std::string>());
    core::Game& game = *core::Game::Instance();
    game.SetInfiniteTicketsTS(core::NetworkTime::NowTS());
    game.SetTicketsOriginTS(core::NetworkTime::NowTS() - 75 * MINUTE);
    game.SetTickets(1);
    engine::Object& shown = bar->Instantiate();
    const engine::Object* widget = shown.FindDeep("Lives");
    ASSERT_TRUE(widget && widget->GetComponent<core::LivesMark>());
    Run("wait 1");
    EXPECT_TRUE(Shows("44:5"));
    Shot("countdown");

    game.SetTickets(2);
    Run("wait 1");
    EXPECT_FALSE(Shows("45:"));
    Shot("full");

    game.SetInfiniteTicketsTS(core::NetworkTime::NowTS() + 150 * MINUTE);
    Run("wait 1");
    EXPECT_TRUE(Shows("3 H."));
    Shot("infinite");

    // The tap reaches the counter, which asks the runner for the store.
    int asked = 0;
    core::Game::GetOutlets().showStore = [&](std::function<void()>) { ++asked; };
    Run("tap Lives");
    Run("wait 0.5");
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace journeys::testing
