// A new player's first minutes: the book's opening cut-scene leads into avatar creation, the player picks a hair,
// taps Done, keeps the proposed name and confirms; then the episode begins and that avatar stands on the stage.
// A picture of each step, on each phone.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/layered/Character.h"
#include "avatars/layered/PhotoshopAvatarPlayer.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "tests/journeys/JourneyFixture.h"
#include "tests/support/StoryTaps.h"

namespace journeys::testing {
namespace {

constexpr std::string_view STORY = "6_Narrative";
constexpr std::string_view BOOK = "sunvara_6";
constexpr std::string_view SKELETAL_BOOK = "sunvara_4";
// The hair that book prices in gems.
constexpr std::string_view SKELETAL_PRICED_HAIR = "4";

// The player's avatar standing in the story scene, outside the creation screen; null until one shows.
core::PhotoshopAvatarPlayer* StagePlayer() {
    for (const engine::Ref<engine::Object>& root : engine::World::Current().ActiveScene().Roots()) {
        if (!root) {
            continue;
        }
        for (auto* player : root->GetComponentsInChildren<core::PhotoshopAvatarPlayer>()) {
            if (player->GetObject().GetComponentInParent<core::CharacterCreationManager>() == nullptr) {
                return player;
            }
        }
    }
    return nullptr;
}

// The names of the pictures the avatar shows that belong to its hair.
std::vector<std::string> HairShown(const core::PhotoshopAvatarPlayer& player) {
    std::vector<std::string> names;
    for (const auto* image : player.GetObject().GetComponentsInChildren<engine::ui::Image>()) {
        const std::string& name = image->GetObject().Name();
        if (base::Contains(name, "hair") && image->Enabled() && image->GetSprite()) {
            names.push_back(name);
        }
    }
    return names;
}

class CreationJourney : public PhoneJourney {
protected:
    CreationJourney() : PhoneJourney("creation") {}
};

TEST_P(CreationJourney, ANewPlayerMakesTheAvatarNamesItAndFindsItOnTheStage) {
    Launch();
    Run("until " + std::string(STORY));
    for (int i = 0; i < 120 && !core::CharacterCreationManager::IsOpen(); ++i) {
        Run("wait 0.25");
    }
    ASSERT_TRUE(core::CharacterCreationManager::IsOpen()) << "the opening leads into creation";
    core::CharacterCreationManager* screen = core::CharacterCreationManager::Current();
    EXPECT_NE(screen->Avatar(), nullptr);
    EXPECT_FALSE(core::RunnerLibrary::HasBookPlayerConfig(BOOK));
    Run("wait 1");
    // The first tip comes with the screen, once in the game's life.
    if (Popup() == "PopupFTUE") {
        Picture("tip");
        Run("tap Ok");
    }
    Picture("skin");

    Run("tap hair");
    Picture("hair");
    ASSERT_TRUE(PickCreationHair(*session, windowSize, *screen)) << "the hair's tile shows and takes the tap";
    EXPECT_EQ(core::App::GetGame()->GetCloset(core::ClosetSection::hair), CREATION_HAIR) << "worn at once";
    Picture("picked");
    Run("tap Done");
    Run("wait 1");
    ASSERT_EQ(Popup().value_or(""), "PopupPlayerName");
    Picture("name");
    Run("tap Ok");
    Run("wait 1.5");
    ASSERT_EQ(Popup().value_or(""), "PopupQuestion");
    Picture("confirm");

    const engine::Ref<engine::Object> shown(&screen->GetObject());
    Run("tap That's me!");
    // The pictures of the avatar take a few frames; a Done pressed meanwhile is ignored, and the screen returns
    // once.
    for (int i = 0; i < 200 && !core::RunnerLibrary::HasBookPlayerConfig(BOOK); ++i) {
        Run("wait 0.02");
    }
    ASSERT_TRUE(shown) << "the screen stays while its pictures are made";
    screen->Done();
    Run("wait 1");
    EXPECT_FALSE(Shows("What's your name?")) << "Done stays blocked after yes";
    for (int i = 0; i < 60 && shown; ++i) {
        Run("wait 0.5");
    }
    EXPECT_FALSE(shown) << "the screen goes once the player confirmed";
    EXPECT_FALSE(core::CharacterCreationManager::IsOpen());
    core::Game& game = *core::App::GetGame();
    EXPECT_EQ(game.GetCloset(core::ClosetSection::hair), CREATION_HAIR);
    EXPECT_EQ(game.PlayerNameGet(BOOK), "Alex");
    EXPECT_TRUE(core::RunnerLibrary::HasBookPlayerConfig(BOOK)) << "the home knows the book was started";
    EXPECT_TRUE(DiskProfile("phone").Dump().find("\"player\":\"player\"") != std::string::npos)
        << "and keeps it on the disk";

    // On through the episode's lines until the heroine stands on the stage.
    core::PhotoshopAvatarPlayer* player = nullptr;
    for (int i = 0; i < 300 && (player = StagePlayer()) == nullptr; ++i) {
        if (LineResting()) {
            session->Execute("tap ClickScreen");
        }
        Run("wait 0.2");
    }
    ASSERT_NE(player, nullptr) << "the player's avatar comes on the stage";
    Run("wait 1");
    Picture("stage");
    const std::vector<std::string> hair = HairShown(*player);
    EXPECT_TRUE(std::ranges::any_of(hair, [](const std::string& name) {
        return base::Contains(name, "hair_" + std::string(CREATION_HAIR) + "_");
    })) << base::Join(hair, ", ");
}

// The skeletal book has no opening cut-scene: its avatar is made in the same screen, opened as the wardrobe and the
// debug navigation open it, from home.
TEST_P(CreationJourney, TheSkeletalBookMakesItsAvatarInTheSameScreen) {
    moreContent = {app::BuiltContentFolder().parent_path() / "packages.staging" / "game" / std::string(SKELETAL_BOOK)};
    LaunchHomeAfterTheFirstEpisode();
    core::App::SetBook(std::string(SKELETAL_BOOK));
    int returned = 0;
    core::CharacterCreationManager::Show(
        SKELETAL_BOOK, {}, [&returned](engine::Object* shown) { returned += shown != nullptr ? 1 : 100; }, false);
    Run("wait 1");
    if (Popup() == "PopupFTUE") {
        Run("tap Ok");
    }
    core::CharacterCreationManager* screen = core::CharacterCreationManager::Current();
    ASSERT_NE(screen, nullptr) << "the built-in screen opens for the skeletal book";
    ASSERT_NE(screen->Avatar(), nullptr);
    EXPECT_EQ(dynamic_cast<core::PhotoshopAvatarPlayer*>(screen->Avatar()), nullptr) << "a skeletal avatar";
    Picture("skeletal-skin");

    Run("tap hair");
    ASSERT_TRUE(PickCreationHair(*session, windowSize, *screen));
    EXPECT_EQ(core::App::GetGame()->GetCloset(core::ClosetSection::hair), CREATION_HAIR);
    Picture("skeletal-hair");
    // A priced hair goes to the bill, which Done shows first; refused, the hair picked before comes back.
    ASSERT_TRUE(TapCreationTile(*session, windowSize, *screen, SKELETAL_PRICED_HAIR));
    EXPECT_TRUE(screen->CartHasItems());
    Run("tap Done");
    Run("wait 1");
    ASSERT_EQ(Popup().value_or(""), "PopupQuestion");
    Picture("skeletal-bill");
    Run("tap No");
    Run("wait 1");
    EXPECT_EQ(core::App::GetGame()->GetCloset(core::ClosetSection::hair), CREATION_HAIR);
    EXPECT_FALSE(screen->CartHasItems());
    // Over home, the back key on the bare screen is its Done; while the name popup shows it is not.
    Run("back");
    Run("wait 1");
    ASSERT_EQ(Popup().value_or(""), "PopupPlayerName");
    Run("back");
    Run("wait 1");
    ASSERT_EQ(Popup().value_or(""), "PopupPlayerName");
    Run("tap Ok");
    Run("wait 1.5");
    Run("tap That's me!");
    for (int i = 0; i < 100 && returned == 0; ++i) {
        Run("wait 0.1");
    }
    EXPECT_EQ(returned, 1) << "the screen returns once, with itself";
    EXPECT_TRUE(core::RunnerLibrary::HasBookPlayerConfig(SKELETAL_BOOK));
}

INSTANTIATE_TEST_SUITE_P(Phones, CreationJourney, ::testing::ValuesIn(PHONES), PhoneName);

}  // namespace
}  // namespace journeys::testing
