// The restart popup: which episode and volume it offers, which restarts it lets the player use, and what each
// restart does to the profile, the autosave and the season's variables.
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "core/app/App.h"
#include "core/popups/PopupButton.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "player/autosave/RuntimeProgress.h"
#include "story/popups/PopupNarrativeReset.h"
#include "story/vars/NarrativeVars.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

// Volume I holds episodes 1 to 3, volume II episodes 4 to 6.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
    "sunvara_4": {"name": "Summer", "episodes": 6, "episodesTotal": 6, "order": 1, "volumes": [
        {"name": "I", "episodes": [["E1"], ["E2"], ["E3"]]}, {"name": "II", "episodes": [["E4"], ["E5"], ["E6"]]}]},
    "sunvara_6": {"episodes": 0, "episodesTotal": 0, "order": 2}}}}})";

TEST(ResetTargetTest, EpisodeVolumeAndUsableRestarts) {
    LibraryData library;
    library.Load(CATALOGUE);
    struct Case {
        const char* book;
        int playing;
        int inProgress;  // the episode the autosave holds, 0 for none
        ResetTarget expected;
        bool episodeUsable;
        bool volumeUsable;
    };
    // Playing episode 6 with no autosave offers episode 5, in volume 2, which begins at episode 4;
    // with episode 6 in the autosave, 6 itself is offered and the volume stays the same. At
    // episode 1 with no autosave there is nothing to go back to, so neither restart is usable, but
    // an autosave of episode 2 makes the episode restart usable.
    const Case cases[] = {
        {"sunvara_4", 1, 0, {1, 1, 1, 1, true}, false, false},
        {"sunvara_4", 1, 2, {1, 1, 1, 2, true}, true, false},
        {"sunvara_4", 6, 0, {5, 2, 4, 5, true}, true, true},
        {"sunvara_4", 6, 6, {5, 2, 4, 6, true}, true, true},
        {"sunvara_4", 9, 0, {}, false, false},  // beyond the catalogue
        {"sunvara_6", 1, 0, {}, false, false},  // a book listing no episodes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.book << " at " << c.playing << ", " << c.inProgress << " in progress");
        // Find asks the callback whether the autosave holds a given episode. Episodes count from
        // 1, so the 0 in the table never matches one.
        const ResetTarget target = ResetTarget::Find(*library.GetBook(std::string_view(c.book)), c.playing,
                                                     [&c](int episode) { return episode == c.inProgress; });
        EXPECT_EQ(target.found, c.expected.found);
        EXPECT_EQ(target.recordEpisode, c.expected.recordEpisode);
        EXPECT_EQ(target.volume, c.expected.volume);
        EXPECT_EQ(target.volumeFirstEpisode, c.expected.volumeFirstEpisode);
        EXPECT_EQ(target.episode, c.expected.episode);
        EXPECT_EQ(target.EpisodeUsable(), c.episodeUsable);
        EXPECT_EQ(target.VolumeUsable(), c.volumeUsable);
    }
}

// The exception must not leave Find. The episode becomes 0, which makes the episode restart
// unusable.
TEST(ResetTargetTest, AFailingAutosaveCheckGivesEpisodeZero) {
    LibraryData library;
    library.Load(CATALOGUE);
    const ResetTarget target = ResetTarget::Find(*library.GetBook(std::string_view("sunvara_4")), 6,
                                                 [](int) -> bool { throw std::runtime_error("broken"); });
    EXPECT_EQ(target.episode, 0);
    EXPECT_FALSE(target.EpisodeUsable());
}

// The built-in content of the source tree, found above the test program.
std::filesystem::path BuiltinContent() {
    // A failed read is reported through the error code and yields an empty path, so the loop is
    // skipped and the relative folder at the end is returned.
    std::error_code error;
    // Climbs one folder at a time. The root has to end the loop because its parent is the root
    // itself, and the climb would go on for ever.
    for (std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
         !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        // Looks for the Popups folder inside, so a content/builtin folder without popup templates
        // is passed over.
        if (std::filesystem::exists(folder / "content" / "builtin" / "Popups")) {
            return folder / "content" / "builtin";
        }
    }
    return "content/builtin";
}

// Puts a profile, a catalogue and season variables on one core object and opens the real popup
// over them, counting how often it closes and how often it announces a reset.
class PopupNarrativeResetTest : public CoreTest {
protected:
    // The components declared below already exist when this body runs, so the catalogue can be
    // loaded here. The content is mounted before the popup manager is initialised.
    PopupNarrativeResetTest() {
        MountKit(BuiltinContent());
        AddContent("Data/savegame.json", R"({"library":{}})");
        catalogue.Load(CATALOGUE);
        App::SetBook("sunvara_4");
        PopupManager::Initialize();
    }

    // The episode is stored before the popup is shown, because the popup takes its offer from the
    // profile. The second that follows lets it finish opening.
    PopupNarrativeReset& Open(int playing) {
        game.PlayingEpisodeSet("sunvara_4", playing);
        PopupNarrativeReset* popup = PopupNarrativeReset::Show([this] { ++closed; });
        EXPECT_NE(popup, nullptr);
        Seconds(1);
        return *popup;
    }
    // Answers the question that a restart asks.
    void Confirm() {
        // The cast gives null when the front popup is not a question, so this also proves that the
        // restart asked for confirmation.
        auto* question = dynamic_cast<PopupQuestion*>(PopupManager::Instance()->FrontPopup());
        ASSERT_NE(question, nullptr);
        question->OnPopupPanelButtonClick("yes", nullptr);
        Seconds(1);
    }
    // Writes under all the names an autosave may have, so that a restart finds a complete set to
    // delete.
    void WriteAutosave() {
        for (const std::string& name : RuntimeProgress::GetAutoSaveNames("sunvara_4")) {
            ASSERT_TRUE(App::SaveText(name, {std::string(RuntimeProgress::FOLDER)}, "{}"));
        }
    }
    bool AutosaveLeft() const {
        return App::LoadText(RuntimeProgress::GetAutoSaveName("sunvara_4"), {std::string(RuntimeProgress::FOLDER)})
            .has_value();
    }

    // Must stay the first of these members: the initialisers that follow add their components to
    // it, and members are initialised in the order of declaration.
    engine::Object& coreRoot = engine::Object::Create("CoreInstance");
    Game& game = coreRoot.AddComponent<Game>();
    LibraryData& catalogue = coreRoot.AddComponent<LibraryData>();
    NarrativeVars& vars = coreRoot.AddComponent<NarrativeVars>();
    int closed = 0;
    int resets = 0;
    // Declared after the counter that its handler raises, so the counter is ready before any reset
    // can be announced.
    engine::Subscription onReset = PopupNarrativeReset::OnReset().Subscribe([this] { ++resets; });
};

// This book lists no episodes, so no target is found and both labels end in 0. The season restart
// needs no target and stays available.
TEST_F(PopupNarrativeResetTest, MissingEpisodeRecordShowsZeroAndOffersOnlyTheSeason) {
    App::SetBook("sunvara_6");
    PopupNarrativeReset& popup = Open(1);
    EXPECT_TRUE(Logged("ERROR: Not found EPISODE info for sunvara_6 EP1"));
    EXPECT_EQ(popup.m_restartEpisodeLabel->GetText(), App::T("restartEpisode") + " 0");
    EXPECT_EQ(popup.m_restartVolumeLabel->GetText(), App::T("restartVolume") + " 0");
    EXPECT_FALSE(popup.m_restartEpisode->IsInteractable());
    EXPECT_FALSE(popup.m_restartVolume->IsInteractable());
    EXPECT_TRUE(popup.m_restartSeason->IsInteractable());
    // A tag of an unusable restart asks nothing.
    popup.OnPopupPanelButtonClick("restartEpisode", nullptr);
    // The popup itself is still in front, so no question was opened on top of it.
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), &popup);
}

TEST_F(PopupNarrativeResetTest, EpisodeRestartPaysDeletesTheAutosaveAndGoesBack) {
    // Adds the difference, which brings the balance to exactly 5 whatever the profile started
    // with.
    game.TicketsAdd(5 - game.Tickets(), "");
    WriteAutosave();
    PopupNarrativeReset& popup = Open(6);
    EXPECT_EQ(popup.m_restartVolumeLabel->GetText(), App::T("restartVolume") + " II");
    // The spaces and capitals are deliberate: tags are matched without regard to either.
    popup.OnPopupPanelButtonClick(" RestartEpisode ", nullptr);
    Confirm();
    // The autosave written above is an empty object and holds no episode, so the target is 5 and
    // not 6. The restart costs one ticket, from 5 to 4.
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_4"), 5);
    EXPECT_EQ(game.Tickets(), 4);
    EXPECT_FALSE(AutosaveLeft());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Logged("Restart EPISODE #5"));
}

TEST_F(PopupNarrativeResetTest, VolumeRestartShortOfTicketsWaitsForTheStore) {
    // Takes away the whole balance, so the restart cannot be paid for and has to send the player
    // to the store.
    game.TicketsAdd(-game.Tickets(), "");
    std::function<void()> storeClosed;
    // Keeps the store's closing callback instead of opening a store, so the test decides when the
    // store closes and whether tickets were bought by then.
    Game::GetOutlets().showStore = [&storeClosed](std::function<void()> onClose) { storeClosed = onClose; };
    PopupNarrativeReset& popup = Open(6);
    popup.OnPopupPanelButtonClick("restartvolume", nullptr);
    Confirm();
    // Calling an empty function would throw, so the test stops here if the store was never asked
    // for.
    ASSERT_TRUE(storeClosed);
    storeClosed();  // left unpaid
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_4"), 6);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(PopupManager::Instance()->FrontPopup(), &popup);

    // Called directly, so no question comes up this time. The single ticket is added before the
    // store closes, is spent by the restart, and leaves 0.
    popup.RestartVolume();
    game.TicketsAdd(1, "");
    storeClosed();  // paid
    Seconds(1);
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_4"), 4);
    EXPECT_EQ(game.Tickets(), 0);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(Logged("Restart VOLUME #2. Episode Set to 4"));
    // The outlet refers to a local variable of this test and would otherwise remain set after that
    // variable is gone.
    Game::GetOutlets().showStore = nullptr;
}

TEST_F(PopupNarrativeResetTest, SeasonRestartForgetsNameVariablesAndProgress) {
    game.PlayerNameSet("sunvara_4", "Mara");
    // A name in another book, which must survive: the restart concerns the current book alone.
    game.PlayerNameSet("sunvara_6", "Ines");
    vars.SetEpisodeVar(4, 2, "$met", base::Json(true));
    WriteAutosave();
    PopupNarrativeReset& popup = Open(6);
    popup.OnPopupPanelButtonClick("restartseason", nullptr);
    Confirm();
    EXPECT_EQ(game.PlayingEpisodeGet("sunvara_4"), 1);
    EXPECT_EQ(game.PlayerNameGet("sunvara_4"), "");
    EXPECT_EQ(game.PlayerNameGet("sunvara_6"), "Ines");
    // Null means that the season's whole record is gone, not just the variable set above.
    EXPECT_EQ(vars.GetSeasonVar(4), nullptr);
    EXPECT_FALSE(AutosaveLeft());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace core::testing
