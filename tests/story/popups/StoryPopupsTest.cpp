/*
 * Runs the couple popup and the next-season prompt with the shipped templates, and checks their
 * pictures, texts, locks and callbacks. Time is moved by hand, and the amounts matter: the couple
 * refuses to close until its entrance has played, and a close callback may arrive only after a
 * popup has gone. Portraits are small images written into the test's content folder, so that a
 * known cast member has a picture and an unknown one has none.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/util/StoredPrefsEx.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "story/popups/PopupCouple.h"
#include "story/popups/PopupPromoteNextSeason.h"
#include "tests/core/CoreFixture.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

constexpr std::string_view BOOK = "sunvara_6";
// The couple's entrance clip, with some room.
constexpr double ENTRANCE = 0.3 + 0.9 + 0.1;

// The source tree this program was built from, as its build folder records it.
std::filesystem::path SourceFolder() {
    // Without a readable cache file the first getline fails, the loop does not run, and the
    // current folder is returned.
    std::ifstream cache(BuildFolder() / "CMakeCache.txt");
    constexpr std::string_view KEY = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        if (line.starts_with(KEY)) {
            // Cuts off the key and returns the rest of the line, so a line ending in "=/src" gives
            // "/src".
            return line.substr(KEY.size());
        }
    }
    return ".";
}

// The popup layer with the game's own popup templates and theme.
class StoryPopupsTest : public CoreTest {
protected:
    StoryPopupsTest() {
        MountKit(SourceFolder() / "content" / "builtin");
        PopupManager::Initialize();
    }

    // A shipped portrait of the book's cast member.
    void Portrait(const std::string& name) {
        const auto path = ContentFolder() / "Books/BooksData" / BOOK / "SnapshotsHD" / (name + "_PIC.png");
        std::filesystem::create_directories(path.parent_path());
        // Eight by eight opaque white pixels, four bytes each: 256 bytes of 255.
        const engine::render::Image image{{8, 8}, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
        ASSERT_TRUE(engine::render::SavePng(image, path));
        // Mounted after the file has been saved, so the source already finds the new portrait when
        // it is added.
        assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    }
    // Gives a slot as text for comparison: "-" when it is missing or switched off, "none" when it
    // is on but has no picture, and otherwise the picture's path in lower case.
    static std::string Shown(const engine::Ref<engine::Object>& slot) {
        if (!slot || !slot->ActiveSelf()) {
            return "-";
        }
        const auto* image = slot->FindDeep("Picture")->GetComponent<engine::ui::Image>();
        return image->GetSprite() ? std::string(base::ToLower(image->GetSprite()->path)) : "none";
    }
    // Must match what Shown returns, hence lower case and no file ending: "ella" gives
    // "books/booksdata/sunvara_6/snapshotshd/ella_pic".
    static std::string Picture(std::string_view name) {
        return "books/booksdata/" + std::string(BOOK) + "/snapshotshd/" + std::string(name) + "_pic";
    }

    engine::ui::SpriteLibrary sprites{assets};
};

TEST_F(StoryPopupsTest, TheCoupleShowsBothPicturesOrTheSecondAloneAndNamesBoth) {
    Portrait("ella");
    Portrait("dario");
    struct Case {
        const char* a;
        const char* b;
        std::vector<std::string> slots;  // avatar1, avatar2, avatar3
    };
    // The two names are not treated alike. Without a first picture, the second moves to the third
    // slot and stands alone; without a second picture, both slots stay on and the second is empty.
    const std::vector<Case> cases{
        {"ella", "dario", {Picture("ella"), Picture("dario"), "-"}},
        {"nobody", "dario", {"-", "-", Picture("dario")}},
        {"ella", "nobody", {Picture("ella"), "none", "-"}},
    };
    for (const Case& c : cases) {
        PopupCouple* popup = PopupCouple::Show(BOOK, c.a, c.b, nullptr);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ((std::vector<std::string>{Shown(popup->avatar1), Shown(popup->avatar2), Shown(popup->avatar3)}),
                  c.slots)
            << c.a << " & " << c.b;
        EXPECT_EQ(popup->labelCouple->GetText(), std::string(c.a) + " & " + c.b);
        EXPECT_FALSE(popup->panel->ActiveSelf()) << "the panel waits for the entrance";
        Seconds(ENTRANCE);
        EXPECT_TRUE(popup->panel->ActiveSelf());
        // Closes the popup and waits for it to go, so the next row starts with no popup on screen.
        popup->OnPopupPanelButtonClick("close", nullptr);
        Seconds(1);
    }
}

TEST_F(StoryPopupsTest, TheCoupleIgnoresTapsUntilItsEntranceHasPlayedAndReportsOnceItHasGone) {
    int closed = 0;
    PopupCouple* popup = PopupCouple::Show(BOOK, "ella", "dario", [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    // Turns false when the popup is destroyed. The plain pointer cannot tell, and must not be used
    // once the popup may be gone.
    const engine::Ref<PopupCouple> held(popup);
    Seconds(0.6);
    EXPECT_EQ(popup->GetState(), Popup::State::Idle);
    // A result of true means that the popup took the tap, not that it closed; the lock still holds
    // at this moment.
    EXPECT_TRUE(PopupManager::CloseFront()) << "the tap reaches the popup";
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(0.1);
    EXPECT_TRUE(held && held->GetObject().ActiveInHierarchy()) << "still locked during its entrance";
    EXPECT_FALSE(StoredPrefsEx::Get(Constants::PREFS_STARS_TUTORIAL_SHOWN));

    // 0.6 and 0.1 seconds have already passed, so this wait brings the total to exactly ENTRANCE.
    Seconds(ENTRANCE - 0.7);
    popup->OnPopupPanelButtonClick("ok", nullptr);
    EXPECT_EQ(popup->GetState(), Popup::State::Idle) << "other tags do nothing";
    popup->OnPopupPanelButtonClick(" Close ", nullptr);
    // A second tap during the closing must not run the action again: the count at the end is 1.
    popup->OnPopupPanelButtonClick("close", nullptr);
    // The tutorial mark is written when the close is accepted. It was still unset after the taps
    // made during the entrance.
    EXPECT_TRUE(StoredPrefsEx::Get(Constants::PREFS_STARS_TUTORIAL_SHOWN));
    EXPECT_EQ(closed, 0) << "the close action waits for the popup to have gone";
    Seconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(PopupManager::ShowingPopup());
}

TEST_F(StoryPopupsTest, APopupOnTopOfTheCoupleNeitherEndsItNorLocksItForGood) {
    int closed = 0;
    PopupCouple* popup = PopupCouple::Show(BOOK, "ella", "dario", [&] { ++closed; });
    ASSERT_NE(popup, nullptr);
    Seconds(0.6);  // in the middle of the entrance
    PopupInfo* info = PopupInfo::Show("networkError", "unableToConnect");
    ASSERT_NE(info, nullptr);
    Seconds(1);
    EXPECT_EQ(closed, 0) << "hidden behind the message, the couple is not over";
    info->OnPopupPanelButtonClick("ok", nullptr);
    // The entrance starts from its beginning once the message has gone, so the full length is
    // needed again, plus half a second for the message to close.
    Seconds(ENTRANCE + 0.5);
    ASSERT_EQ(PopupManager::Instance()->FrontPopup(), popup);
    EXPECT_FALSE(popup->Locked()) << "back in front, its entrance plays again and lets it close";
    popup->OnPopupPanelButtonClick("close", nullptr);
    Seconds(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(StoryPopupsTest, TheNextSeasonPromptStartsBeforeItHidesAndClosesWithoutStarting) {
    auto book = std::make_shared<LibraryData::Book>();
    book->name = "Season Two";
    struct Case {
        const char* tag;
        std::vector<std::string> calls;
    };
    // Opening runs the start action and then the hide action, while closing runs hide alone. The
    // order in the list is part of the check.
    const std::vector<Case> cases{{"open", {"start", "hide"}}, {"close", {"hide"}}};
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        PopupPromoteNextSeason* popup = PopupPromoteNextSeason::Show(
            book, [&] { calls.emplace_back("hide"); }, [&] { calls.emplace_back("start"); });
        ASSERT_NE(popup, nullptr);
        Seconds(0.5);
        EXPECT_EQ(popup->bodyText->GetText(),
                  "<size=40>Ready to return to the villa?</size><br><br>Season Two is "
                  "ready to be played now!");
        popup->OnPopupPanelButtonClick(c.tag, nullptr);
        // Pressed twice on purpose; a repeated call would show up as an extra entry in the list.
        popup->OnPopupPanelButtonClick(c.tag, nullptr);
        Seconds(1);
        EXPECT_EQ(calls, c.calls) << c.tag << ": each runs once";
        EXPECT_FALSE(PopupManager::ShowingPopup());
    }
}

}  // namespace
}  // namespace core::testing
