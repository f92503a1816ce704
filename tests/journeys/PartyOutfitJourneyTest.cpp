// What the player picks or is lent to wear in the default book is what the stage shows, on each phone. Episode 3 is
// played up to its outfit pictures once for each look, the look is picked (the sequin gown with gems), and the
// party's first scene shows the player wearing it; the last look is played again after the game was killed at the
// party, and the episode's replay puts it back on. In episodes 4 and 5 the borrowed shirt is worn until it becomes
// the raft's flag. Pictures of the choices and of the looks on stage go to build/pictures/party-outfit.
#include <charconv>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "avatars/skeletal/AvatarMarovan.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/Game.h"
#include "engine/ui/Image.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVars.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
constexpr int EPISODE = 3;
constexpr std::string_view OUTFIT_LINE = "What does the moon wear";
constexpr std::string_view PARTY_LINE = "Forty lanterns are lit";
constexpr std::string_view EVENING = "eveningwear";
constexpr std::string_view DAY = "daywear";
// The borrowed shirt of the morning after, as an item of the player's day wear.
constexpr int SHIRT = 5;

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

    // The item of the outfit kind ("eveningwear", "daywear") whose picture the player's figure shows, or 0 when
    // it shows none of that kind.
    static int ItemWorn(std::string_view kind) {
        const core::NarrativeCanvas* canvas = StoryCanvas();
        const core::AvatarMarovan* avatar = canvas && canvas->groupPlayer ? canvas->groupPlayer->Avatar() : nullptr;
        if (avatar == nullptr) {
            return 0;
        }
        const std::string prefix = std::string(kind) + "_";
        for (const engine::ui::Image* image : avatar->GetObject().GetComponentsInChildren<engine::ui::Image>()) {
            const std::string& name = image->GetObject().Name();
            if (image->Enabled() && name.starts_with(prefix)) {
                int item = 0;
                std::from_chars(name.data() + prefix.size(), name.data() + name.size(), item);
                return item;
            }
        }
        return 0;
    }

    // Reads on until a line holding `text` rests, taking the first option of every choice but a picture choice,
    // where it takes the look's.
    bool ReadUntil(std::string_view text, int look = 0) {
        for (int turn = 0; turn < 4000; ++turn) {
            if (LineResting() && Shows(text)) {
                Run("wait 1");
                return true;
            }
            // The scene-change ad may come between two scenes; the player closes it.
            if (CloseInterstitial(*session)) {
                continue;
            }
            if (!AnswerStoryPopup(*session, windowSize)) {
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

    void OpenTheEpisode(int episode = EPISODE) {
        Launch();
        Arrive(core::Constants::SCENE_LIBRARY);
        OpenEpisode(*session, BOOK, episode);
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
        EXPECT_EQ(ItemWorn(EVENING), picked.item) << "the look shows as soon as it is picked";
        Picture(std::string("wearing-") + std::string(picked.name));
        ASSERT_TRUE(ReadUntil(PARTY_LINE));
        EXPECT_EQ(ItemWorn(EVENING), picked.item);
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
    EXPECT_EQ(ItemWorn(EVENING), LOOKS[2].item) << "the replay keeps the look";
    Picture("party-after-a-kill");
}

// The morning after, the player puts the borrowed shirt on and wears it to breakfast; the next day it is worn again
// until it goes up the raft's mast as a flag.
TEST_P(PartyOutfitJourney, TheBorrowedShirtIsWornUntilItFliesAsAFlag) {
    LaunchHomeAfterTheFirstEpisode();
    Quit();
    OpenTheEpisode(4);
    ASSERT_TRUE(ReadUntil("it stays on me"));
    EXPECT_EQ(ItemWorn(DAY), SHIRT) << "put on";
    ASSERT_TRUE(ReadUntil("I know that shirt"));
    EXPECT_EQ(ItemWorn(DAY), SHIRT) << "worn to breakfast";
    Picture("shirt-at-breakfast");
    // The next morning reads what the first left.
    core::NarrativeVars& store = *core::App::GetNarrativeVars();
    store.SetEpisodeVar(6, 4, "$s06004_shirt", "wear");
    store.Save();
    Profile().DeleteAutosaves();
    Quit();
    OpenTheEpisode(5);
    ASSERT_TRUE(ReadUntil("wearing it again"));
    EXPECT_EQ(ItemWorn(DAY), SHIRT) << "worn again";
    Picture("shirt-on-regatta-day");
    ASSERT_TRUE(ReadUntil("Tobin ties the sleeves"));
    EXPECT_NE(ItemWorn(DAY), SHIRT) << "the shirt flies from the mast";
    Picture("shirt-as-a-flag");
}

INSTANTIATE_TEST_SUITE_P(Phones, PartyOutfitJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
