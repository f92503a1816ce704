// What the player picks to wear to the lantern party in episode 3 of the default book is what the stage shows there,
// on each phone: the episode is played up to its outfit pictures once for each look, the look is picked (the sequin
// gown with gems), and the party's first scene shows the player wearing it. The last look is played again after the
// game was killed at the party: the episode's replay puts the same look back on. Pictures of the choice, the look
// put on and the party go to build/pictures/party-outfit.
#include <charconv>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "avatars/skeletal/AvatarMarovan.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/ui/Image.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/desktop/SimulationSheet.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr int EPISODE = 3;
constexpr std::string_view OUTFIT_LINE = "What does the moon wear";
constexpr std::string_view PARTY_LINE = "Forty lanterns are lit";
constexpr std::string_view EVENING_PICTURE = "eveningwear_";
constexpr std::string_view AD_TITLE = "Simulated ad";
constexpr std::string_view AD_BUTTON = "Close";

// A look of the outfit pictures: its place in the option set, and the item of the player's evening wear it is.
struct Look {
    int option;
    std::string_view name;
    int item;
};
constexpr Look LOOKS[] = {{0, "sunset", 5}, {1, "linen", 6}, {2, "sequin", 7}};

class PartyOutfitJourney : public PhoneJourney {
protected:
    PartyOutfitJourney() : PhoneJourney("party-outfit") {}

    // The item of the evening wear picture the player's figure shows, or 0 when it shows none.
    static int EveningItemWorn() {
        const core::NarrativeCanvas* canvas = StoryCanvas();
        const core::AvatarMarovan* avatar = canvas && canvas->groupPlayer ? canvas->groupPlayer->Avatar() : nullptr;
        if (avatar == nullptr) {
            return 0;
        }
        for (const engine::ui::Image* image : avatar->GetObject().GetComponentsInChildren<engine::ui::Image>()) {
            const std::string& name = image->GetObject().Name();
            if (image->Enabled() && name.starts_with(EVENING_PICTURE)) {
                int item = 0;
                const char* digits = name.data() + EVENING_PICTURE.size();
                std::from_chars(digits, name.data() + name.size(), item);
                return item;
            }
        }
        return 0;
    }

    // Reads on, taking the first option of every choice, until a line holding `text` rests.
    bool ReadUntil(std::string_view text, int look = 0) {
        for (int turn = 0; turn < 4000; ++turn) {
            if (LineResting() && Shows(text)) {
                Run("wait 1");
                return true;
            }
            // The scene-change ad may come between two scenes; the player closes it.
            const sdk::desktop::SheetRequest* sheet = sdk::desktop::ShownSimulationSheet();
            if (sheet != nullptr && sheet->title == AD_TITLE) {
                Run("tap " + std::string(AD_BUTTON));
            } else if (!AnswerStoryPopup(*session, windowSize)) {
                AdvanceStory(*session, [&] {
                    const bool pictures = ShownNow() == Shown::Pictures;
                    if (pictures) {
                        Picture(std::string("choice-") + std::string(LOOKS[look].name));
                    }
                    core::NarrativeOption* option = StoryCanvas()->GetOption(pictures ? LOOKS[look].option : 0);
                    ASSERT_NE(option, nullptr);
                    EXPECT_TRUE(TapOption(*session, windowSize, *option));
                });
            }
        }
        ADD_FAILURE() << "no line held " << text << "; the screen: " << Run("screen").Dump();
        return false;
    }

    void OpenTheEpisode() {
        Launch();
        Arrive(core::Constants::SCENE_LIBRARY);
        OpenEpisode(*session, BOOK, EPISODE);
    }
};

TEST_P(PartyOutfitJourney, ThePartyShowsTheLookThePlayerPicked) {
    LaunchHomeAfterTheFirstEpisode();
    Quit();
    for (int look = 0; look < static_cast<int>(std::size(LOOKS)); ++look) {
        const Look& picked = LOOKS[look];
        SCOPED_TRACE(picked.name);
        OpenTheEpisode();
        Profile().SetGems(100);
        ASSERT_TRUE(ReadUntil(OUTFIT_LINE));
        ASSERT_TRUE(ReadUntil("The " + std::string(picked.name), look)) << "the look was put on";
        EXPECT_EQ(EveningItemWorn(), picked.item) << "the look shows as soon as it is picked";
        Picture(std::string("wearing-") + std::string(picked.name));
        ASSERT_TRUE(ReadUntil(PARTY_LINE));
        EXPECT_EQ(EveningItemWorn(), picked.item);
        Picture(std::string("party-") + std::string(picked.name));
        if (look + 1 < static_cast<int>(std::size(LOOKS))) {
            Profile().DeleteAutosaves();
            Quit();
        }
    }
    // Killed at the party, the game replays the episode up to there with the gown on again.
    Kill();
    OpenTheEpisode();
    ASSERT_TRUE(ReadUntil(PARTY_LINE));
    EXPECT_EQ(EveningItemWorn(), LOOKS[2].item) << "the replay keeps the look";
    Picture("party-after-a-kill");
}

INSTANTIATE_TEST_SUITE_P(Phones, PartyOutfitJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
