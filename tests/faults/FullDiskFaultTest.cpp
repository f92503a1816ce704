// Saving onto a full disk: each save of the player's files fails part-way, as a disk without room fails it, and
// leaves the earlier save whole, says so in the log and lets the game go on; once the disk has room the next save
// writes, and a launch after a failed one finds the earlier save.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Format.h"
#include "base/FullDisk.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/inbox/Inbox.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Preferences.h"
#include "player/autosave/RuntimeProgress.h"
#include "story/vars/NarrativeVars.h"
#include "tests/faults/FaultJourney.h"
#include "tests/support/StoryTaps.h"

namespace faults::testing {
namespace {

using journeys::testing::At;

constexpr std::string_view BOOK = "sunvara_6";
// The game's files say which file they failed to save; the engine's own name the file the disk refused.
constexpr std::string_view SAVE_FAILED = "Error saving at: ";
constexpr std::string_view WRITE_FAILED = "Cannot save ";
// No room at all, and room for the first bytes of the file only.
constexpr std::size_t ROOMS[] = {0, 64};

class FullDiskFault : public FaultJourney {
protected:
    // Runs the save with the disk full after that many bytes: the file keeps its earlier bytes, no temporary file is
    // left beside it, the failure is logged and the game stays on its screen.
    void SaveOntoAFullDisk(std::string_view relative, const std::function<void()>& save, std::size_t room,
                           std::string_view logged = SAVE_FAILED) {
        SCOPED_TRACE(std::string(relative) + " with room for " + std::to_string(room) + " bytes");
        const std::string scene = Scene();
        const auto before = base::ReadFile(File(relative));
        ASSERT_TRUE(before.has_value()) << "no earlier save";
        ListenToTheLog();
        {
            const base::ScopedFullDisk full(room);
            save();
            EXPECT_GE(full.Refused(), 1) << "the save wrote nothing";
        }
        EXPECT_EQ(base::ReadFile(File(relative)), before) << "the earlier save was written over";
        // The refusal was this file's, not that of another save the same step made.
        EXPECT_TRUE(Logged(std::string(logged) + File(relative).string())) << LoggedLines();
        const auto folder = File(relative).parent_path();
        const std::string name = File(relative).filename().string();
        EXPECT_EQ(std::count_if(std::filesystem::directory_iterator(folder), {},
                                [&name](const std::filesystem::directory_entry& entry) {
                                    return entry.path().filename().string().starts_with(name + ".");
                                }),
                  0)
            << "a temporary file is left beside " << name;
        Run("wait 1");
        EXPECT_EQ(Scene(), scene);
    }

    // With room on the disk again, the save writes the file anew.
    void SaveWithRoom(std::string_view relative, const std::function<void()>& save) {
        const auto before = base::ReadFile(File(relative));
        save();
        EXPECT_NE(base::ReadFile(File(relative)), before) << relative << " was not saved once the disk had room";
    }
};

TEST_F(FullDiskFault, EverySaveOfThePlayersFilesKeepsTheEarlierOne) {
    LaunchHomeAfterTheFirstEpisode(DEVICE);
    core::Game& game = *core::App::GetGame();
    core::NarrativeVars& vars = *core::App::GetNarrativeVars();
    core::ShopConfig& shop = *core::ShopConfig::Instance();
    ASSERT_FALSE(shop.GetItemList().empty());
    int change = 0;
    core::Inbox& inbox = *core::Inbox::Instance();
    engine::Preferences& preferences = *core::Device::Preferences();
    const struct {
        std::string file;
        std::function<void()> save;
        std::string_view logged = SAVE_FAILED;
    } saves[] = {
        {"Data/" + std::string(core::Game::SAVE_FILE),
         [&] {
             game.PlayerNameSet(BOOK, "Rosa " + std::to_string(++change));
             game.Save(false, true);
         }},
        {"Data/" + std::string(core::NarrativeVars::VARS_ENCRYPTED_FILE),
         [&] {
             vars.SetEpisodeVar(6, 1, "$s06001_disk", ++change);
             vars.Save();
         }},
        {"Data/" + std::string(core::ShopConfig::PENDING_ENCRYPTED_FILE),
         [&] { shop.SetLastItemPurchased(shop.GetItemList().at(++change % shop.GetItemList().size())); }},
        {"Data/" + std::string(core::Inbox::FILE_NAME),
         [&] {
             inbox.AddItems(base::Format(R"({{"inbox": {{"m{0}": {{"text": {{"en": "A gift"}}}}}}}})", ++change));
             inbox.Save();
         }},
        {"preferences.txt",
         [&] {
             preferences.SetInt("FullDisk", ++change);
             preferences.Save();
         },
         WRITE_FAILED},
        // The week of daily prizes, made claimable again.
        {"Data/" + std::string(core::DailyPrizes::FILE_NAME), [&] { core::DailyPrizes::Instance()->DebugReset(); }},
    };
    for (const auto& path : saves) {
        SaveWithRoom(path.file, path.save);
        for (const std::size_t room : ROOMS) {
            SaveOntoAFullDisk(path.file, path.save, room, path.logged);
        }
        SaveWithRoom(path.file, path.save);
    }

    // A change the full disk keeps from the file, and a quit that cannot save either: the files hold the last save
    // that was written, and the next launch reads them.
    const base::Json profile = DiskProfile(DEVICE);
    const base::Json story = DiskStoryVars(DEVICE);
    ASSERT_EQ(At(profile, {"library", BOOK, "name"}).AsString(), game.PlayerNameGet(BOOK));
    {
        const base::ScopedFullDisk full;
        game.PlayerNameSet(BOOK, "Never saved");
        vars.SetEpisodeVar(6, 1, "$s06001_disk", -1);
        Quit();
    }
    EXPECT_EQ(DiskProfile(DEVICE), profile);
    EXPECT_EQ(DiskStoryVars(DEVICE), story);
    // The cloud took the saves the disk refused, and so holds later progress: the player is asked which to keep.
    ListenToTheLog();
    Launch(DEVICE);
    Run("until Keep device");
    ASSERT_TRUE(Shows("This device and the cloud hold different progress. Which one do you want to keep?"))
        << Run("screen").Dump();
    Run("wait 0.5");
    Shot("cloud-or-device");
    Run("tap Keep device");
    Run("until Yes");
    Run("tap Yes");
    Arrive(HOME);
    EXPECT_EQ(core::App::GetGame()->PlayerNameGet(BOOK), At(profile, {"library", BOOK, "name"}).AsString());
    EXPECT_FALSE(Logged("Savegame is empty"));
    EXPECT_FALSE(Logged("Invalid VARS file"));
}

TEST_F(FullDiskFault, AnAutosaveThatCannotBeWrittenKeepsTheOneBeforeAndTheStoryGoesOn) {
    LaunchHomeAfterTheFirstEpisode(DEVICE);
    journeys::testing::OpenEpisode(*session, BOOK, 1);
    const std::string autosave = "Data/" + core::RuntimeProgress::GetAutoSaveName(BOOK);
    ChooseOnce();
    ASSERT_TRUE(std::filesystem::exists(File(autosave))) << "the choice wrote no autosave";
    for (const std::size_t room : ROOMS) {
        SaveOntoAFullDisk(
            autosave, [this] { ChooseOnce(); }, room);
    }
    SaveWithRoom(autosave, [this] { ChooseOnce(); });
    const auto kept = core::RuntimeProgress::RuntimeProgress_GetAutosave(BOOK);
    ASSERT_TRUE(kept.has_value()) << "the autosave does not read";
    EXPECT_GE(kept->VM.size(), 2U);
}

}  // namespace
}  // namespace faults::testing
