// The wardrobe screen on the built content: how it opens or refuses to, which sets it offers in each form, what a
// try-on changes, how it is left, and that every section a book's screen shows dresses that book's avatar.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/skeletal/AvatarPlayer.h"
#include "avatars/wardrobe/ClosetCamera.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/ClosetTopSectionItem.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "base/Files.h"
#include "base/Text.h"
#include "core/localisation/Language.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "engine/host/Input.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/BookInfo.h"
#include "story/stage/TransitionFX.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/story/stage/StageFixture.h"
#include "tests/support/PhoneShapes.h"

namespace core::testing {
namespace {

using engine::testing::Shape;
using engine::testing::SHAPES;

// Each book also needs an entry in the catalogue the fixture loads, because the screen refuses to
// open for a book without information.
constexpr const char* BOOKS[] = {"sunvara_4", "sunvara_5", "sunvara_6"};

// Opens the screen through ClosetManager::Show and records what its two callbacks report: loaded
// counts the first, and returned keeps what the second hands back, null included.
class WardrobeTest : public StageTest {
protected:
    WardrobeTest() {
        // The screens name the content's colours and styles.
        engine::Theme::Clear();
        std::vector<std::string> errors;
        // The theme is static and outlives a single test, which is why it is cleared before being
        // loaded again from the built content.
        engine::Theme::Load(base::ReadFile(BuildFolder() / "content" / "ui" / "Theme.xml").value_or(""), "Theme",
                            errors);
        // This book's files come from its own staged package folder, so they are mounted as a
        // further source.
        assets.Mount(std::make_shared<engine::FolderSource>("sunvara_5",
                                                            BuildFolder() / "packages.staging" / "game" / "sunvara_5"));
        // A book left out here has no book information: "sunvara_9" in a test below is refused for
        // that reason.
        catalogue.Load(R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
            "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 1},
            "sunvara_5": {"episodes": 2, "episodesTotal": 2, "order": 2},
            "sunvara_6": {"episodes": 5, "episodesTotal": 6, "order": 3}}}}})");
    }

    // The home form of the book's wardrobe; what came back is counted.
    ClosetManager* OpenHome(std::string_view book) {
        App::SetBook(std::string(book));
        ClosetManager::Show(
            book, [this] { ++loaded; },
            [this](engine::Object* screen) {
                // The raw pointer stays in the list after the screen is destroyed, so tests may
                // count the entries and compare them with null but must not follow them.
                returned.push_back(screen);
                if (screen != nullptr) {
                    engine::Destroy(*screen);
                }
            },
            true);
        // The screen is looked for only after two frames have run. The result is null when it
        // refused to open, so callers check it before use.
        Frames(2);
        return Screen();
    }
    ClosetManager* OpenStory(std::string_view book, AvatarDress dress) {
        App::SetBook(std::string(book));
        // Unlike the home form, this callback only records the screen and does not destroy it.
        ClosetManager::Show(
            book, dress, [this] { ++loaded; }, [this](engine::Object* screen) { returned.push_back(screen); });
        Frames(2);
        return Screen();
    }
    ClosetManager* Screen() const {
        for (const auto& root : world.ActiveScene().Roots()) {
            // A root that is being destroyed is passed over, so a screen that was just left no
            // longer counts as open even if its object still exists.
            if (root && !root->IsDestroying()) {
                if (auto* screen = root->GetComponentInChildren<ClosetManager>(true)) {
                    return screen;
                }
            }
        }
        return nullptr;
    }
    static ClosetTopSectionItem* Tab(ClosetManager& screen, ClosetSection section) {
        for (const auto& tab : screen.TopSections()) {
            // Matches the tab's own section, not the wider visibleSections it offers, and gives
            // null when the screen has no such tab.
            if (tab && tab->section == section) {
                return tab.Get();
            }
        }
        return nullptr;
    }

    // Declared before ui, which is built with a reference to it; the reverse order of destruction
    // then ends ui first.
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    int loaded = 0;
    std::vector<engine::Object*> returned;
};

TEST_F(WardrobeTest, OpensAtTheBooksDefaultSectionAndLeavesOnceWithoutABill) {
    ClosetManager* screen = OpenHome("sunvara_4");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(screen->CurrentSection(), ClosetSection::hair);
    ASSERT_NE(screen->Avatar(), nullptr);
    EXPECT_TRUE(ClosetManager::IsOpen());

    screen->ButtonReturn();
    // The second press comes before a frame has run, while the screen object still exists, and
    // must not hand the screen back again.
    screen->ButtonReturn();
    ASSERT_EQ(returned.size(), 1u);
    // A screen that opened is handed back as itself; null is kept for one that could not show.
    EXPECT_NE(returned[0], nullptr);
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(ClosetManager::IsOpen());
}

TEST_F(WardrobeTest, ATryOnChangesTheChoiceAndTheAvatarAndTheSameTapDoesNothing) {
    ClosetManager* screen = OpenHome("sunvara_4");
    ASSERT_NE(screen, nullptr);
    const std::string before = game.GetCloset(ClosetSection::swimwear);
    // Picks an item that differs from the one worn, whatever the game starts with: "2" gives "3",
    // anything else gives "2". Without a real change the first tap would prove nothing.
    const std::string other = before == "2" ? "3" : "2";
    screen->OptionSelect(ClosetSection::swimwear, other, 0, false, true);
    EXPECT_EQ(game.GetCloset(ClosetSection::swimwear), other);
    // The baseline is taken after the first try-on, so the repeated tap must add nothing to it.
    const int syncs = Count("SECTION");
    screen->OptionSelect(ClosetSection::swimwear, other, 0, false, false);
    EXPECT_EQ(Count("SECTION"), syncs);
    EXPECT_EQ(Count("Missing section sync"), 0);
}

TEST_F(WardrobeTest, TheStoryFormLocksEverySetButItsOwnAndTheFace) {
    ClosetManager* screen = OpenStory("sunvara_4", AvatarDress::PARTYWEAR);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CurrentSection(), ClosetSection::partywear);
    for (const auto& tab : screen->TopSections()) {
        // The face tab carries the hair section, so hair and the section of the requested dress
        // are the two that stay usable.
        const bool usable = tab->section == ClosetSection::partywear || tab->section == ClosetSection::hair;
        EXPECT_EQ(tab->isLocked, !usable) << ClosetSectionName(tab->section);
        // The flag and the button are checked separately, since a tab marked locked could still
        // answer a tap.
        EXPECT_EQ(tab->GetButton()->IsInteractable(), usable) << ClosetSectionName(tab->section);
    }
}

TEST_F(WardrobeTest, ASetLocksUntilTheEpisodeThatUnlocksIt) {
    struct Case {
        int episode;
        bool partyLocked;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        // Set before the screen opens, and the screen is opened afresh for each case: at episode 1
        // partywear is locked, at episode 2 it is free.
        game.PlayingEpisodeSet("sunvara_6", c.episode);
        ClosetManager* screen = OpenHome("sunvara_6");
        ASSERT_NE(screen, nullptr);
        ClosetTopSectionItem* party = Tab(*screen, ClosetSection::partywear);
        ASSERT_NE(party, nullptr);
        EXPECT_EQ(party->isLocked, c.partyLocked) << "episode " << c.episode;
        screen->ButtonReturn();
        // The old screen must be gone before the next turn, because Screen() returns the first one
        // it finds among the roots.
        Frames(1);
    }
}

// Each book's avatar, skeletal or layered, must be able to wear every section its screen offers.
TEST_F(WardrobeTest, EverySectionOnShowDressesTheBooksAvatar) {
    for (const char* book : BOOKS) {
        ClosetManager* screen = OpenHome(book);
        ASSERT_NE(screen, nullptr) << book;
        const auto config = catalogue.GetBookInfo(book);
        ASSERT_NE(config, nullptr);
        // A set, so a section offered by more than one tab is selected once.
        std::set<ClosetSection> shown;
        for (const auto& tab : screen->TopSections()) {
            shown.insert(tab->visibleSections.begin(), tab->visibleSections.end());
        }
        // The count runs on through the whole test, so each book is compared with the value at its
        // own start and a failure names the right book.
        const int before = Count("Missing section sync");
        for (const ClosetSection section : shown) {
            const std::string name = ClosetSectionName(section);
            // A book without this list has nothing switched off, and each section on show is then
            // tried.
            const auto* list = config->myAvatar.Find("disabledSections");
            bool off = false;
            if (list != nullptr) {
                for (const auto& entry : list->Items()) {
                    off = off || entry.AsString() == name;
                }
            }
            if (off) {
                // A section the book disables for its avatar is not selected, although a tab may
                // still list it.
                continue;
            }
            // Selecting a section is what would add a "Missing section sync" entry if the avatar
            // had no way to dress it.
            screen->SectionSelect(section, true);
        }
        EXPECT_EQ(Count("Missing section sync"), before) << book;
        screen->ButtonReturn();
        Frames(1);
    }
}

TEST_F(WardrobeTest, RecreatingWithNothingToHideLiftsTheFadeAndKeepsTheScreen) {
    ClosetManager* screen = OpenStory("sunvara_4", AvatarDress::SWIMWEAR);
    ASSERT_NE(screen, nullptr);
    screen->OnButtonRecreate();
    Seconds(1);
    EXPECT_NE(Screen(), nullptr);
    // Both the fade object and the callback matter here: a fade left behind would still cover the
    // screen, and a call to the return callback would mean that recreating had closed it.
    EXPECT_EQ(Roots(TransitionFX::runtimeName), 0);
    EXPECT_TRUE(returned.empty());
}

TEST_F(WardrobeTest, TheBackKeyLeavesLikeTheReturnButtonOnce) {
    ClosetManager* screen = OpenHome("sunvara_4");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(ClosetManager::HandleEscape()) << "no back key yet";
    // HandleEscape answers true only after a key event has been given to the interface and a frame
    // has run. The default event plays the back key here.
    ui.HandleInput(engine::KeyEvent{});
    Frames(1);
    EXPECT_TRUE(ClosetManager::HandleEscape());
    // The second call comes with no frame in between and must find nothing to close, so the
    // callback has run once.
    EXPECT_FALSE(ClosetManager::HandleEscape()) << "the screen is forgotten";
    EXPECT_EQ(returned.size(), 1u);
}

// Free and owned items stay in the cart without a bill: they must not keep the player in the set or the screen.
TEST_F(WardrobeTest, AFreeTryOnNeitherHoldsTheSetNorTheScreen) {
    ClosetManager* screen = OpenHome("sunvara_4");
    ASSERT_NE(screen, nullptr);
    screen->OptionSelect(ClosetSection::partywear, "2", 0, false, false);
    EXPECT_FALSE(screen->CartHasItems());
    screen->SelectTopSection(ClosetSection::daywear);
    // Read straight after the call with no frame in between, so a change that waited for a
    // question or a fade would fail.
    EXPECT_EQ(screen->sectionName->GetText(), App::T("closet_daywear")) << "the set changes at once";
    Seconds(1);
    screen->ButtonReturn();
    // No frame runs after the press either, so the callback must have come from within
    // ButtonReturn itself.
    EXPECT_EQ(returned.size(), 1u) << "the screen closes at once";
}

// Taking back the tried items puts back what was worn before the first priced one, even when that was itself
// still unpaid (left by a screen the application closed under).
TEST_F(WardrobeTest, TakingTheCartBackRestoresWhatWasWornBeforeThePricedTries) {
    struct Case {
        std::string name;
        std::string wornAtOpening;
        std::vector<std::string> tries;
        std::string afterRevert;
    };
    // Items 3 and 4 are priced, 1 and 2 are free. In "free before", trying 3 and then 4 goes back
    // to 1, not to 3. In "free between", the free 2 ends the first run of priced tries, so 4 is
    // undone to 2 and not to 1.
    const std::vector<Case> cases = {
        {"free before", "1", {"3", "4"}, "1"},
        {"unpaid before", "3", {"4"}, "3"},
        {"free between", "1", {"3", "2", "4"}, "2"},
    };
    for (const Case& c : cases) {
        // Set before the screen opens, so the item counts as already worn and not as a try-on;
        // that is what makes the "unpaid before" case go back to 3.
        game.SetCloset(ClosetSection::partywear, c.wornAtOpening);
        ClosetManager* screen = OpenHome("sunvara_4");
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->closetShop);
        for (const std::string& item : c.tries) {
            screen->OptionSelect(ClosetSection::partywear, item, 0, false, false);
        }
        // Each case ends on a priced item, so the cart must hold a bill before it is taken back.
        EXPECT_TRUE(screen->CartHasItems()) << c.name;
        screen->EmptyCart();
        EXPECT_EQ(game.GetCloset(ClosetSection::partywear), c.afterRevert) << c.name;
        screen->ButtonReturn();
        Frames(1);
    }
}

// A screen that cannot show hands back nothing, once, and leaves nothing behind; a screen with only one of its
// two ways out still binds it and lets the caller's fade lift.
TEST_F(WardrobeTest, AScreenThatCannotShowReturnsNothingAndOneButtonStillLoads) {
    struct Case {
        std::string name;
        std::string book;
        std::string screenTemplate;  // a template of the book's own, "" for the built-in one
        int loaded;
        bool returnsNothing;
    };
    // Binds an avatar root and a return button but no second way out. The template below has the
    // component without an avatar root, which is enough to make the screen refuse.
    const std::string oneButton = R"(<object name="Closet"><ClosetManager avatarRoot="#Avatar" returnButton="#Back"/>
        <object name="Avatar"/><object name="Back"><Button/></object></object>)";
    const std::string noAvatarRoot = R"(<object name="Closet"><ClosetManager/></object>)";
    const std::vector<Case> cases = {
        {"no book information", "sunvara_9", "", 0, true},
        {"no screen in the book's template", "sunvara_4", R"(<object name="Closet"/>)", 0, true},
        {"no avatar", "sunvara_4", noAvatarRoot, 0, true},
        {"one button", "sunvara_4", oneButton, 1, false},
    };
    for (const Case& c : cases) {
        if (!c.screenTemplate.empty()) {
            // The cases for the same book write to the same path, so each template takes the place
            // of the one before it.
            AddContent("Books/BooksData/" + c.book + "/Prefabs/Closet.xml", c.screenTemplate);
        }
        // Both records add up over the fixture's life and must start from nothing for each case.
        loaded = 0;
        returned.clear();
        OpenHome(c.book);
        EXPECT_EQ(loaded, c.loaded) << c.name;
        // Opening alone must not call the return callback when the screen can show, even with a
        // single button.
        EXPECT_EQ(returned.size(), c.returnsNothing ? 1u : 0u) << c.name;
        if (c.returnsNothing) {
            EXPECT_EQ(returned[0], nullptr) << c.name;
            EXPECT_EQ(Screen(), nullptr) << c.name;
        } else if (ClosetManager* screen = Screen()) {
            // The one bound button must really lead out, and leaving clears the screen for
            // whatever follows.
            screen->ButtonReturn();
            Frames(1);
        }
    }
}

// Pictures of the screen on a narrow, a common and a wide phone, for a person to judge, in build/pictures/wardrobe.
class WardrobePictureTest : public WardrobeTest, public ::testing::WithParamInterface<Shape> {
protected:
    WardrobePictureTest() {
        std::string error;
        // Loaded before the interface gets its renderer, since that call takes a pointer to the
        // library held in this member.
        fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
        EXPECT_TRUE(fonts) << error;
        sprites.SetRenderer(engine::render::OffscreenFor(GetParam().size));
        // When the fonts failed to load the interface gets null instead of the address of an empty
        // optional.
        ui.SetRenderer(engine::render::OffscreenFor(GetParam().size), fonts ? &*fonts : nullptr);
        ui.SetScreen({GetParam().size, {}});
        // The language component must be in place before LoadLanguage is called on the next line.
        App::State()._language = &coreRoot.AddComponent<Language>();
        App::LoadLanguage();
        std::filesystem::create_directories(BuildFolder() / "pictures" / "wardrobe");
    }
    void Picture(std::string_view name) {
        const std::optional<engine::render::Image> frame = ui.DrawNow(true);
        // A fatal assertion leaves only this helper, so a failed picture marks the test as failed
        // but the steps after it still run.
        ASSERT_TRUE(frame);
        // The shape's name is part of the file name, so the phones do not write over each other's
        // pictures.
        const std::string file = std::string(name) + "-" + std::string(GetParam().name) + ".png";
        EXPECT_TRUE(engine::render::SavePng(*frame, BuildFolder() / "pictures" / "wardrobe" / file)) << name;
    }

    std::optional<engine::render::FontLibrary> fonts;
};

TEST_P(WardrobePictureTest, TheFaceCloseUpAnOutfitWithAPricedTryOnAndALockedStorySet) {
    ClosetManager* screen = OpenHome("sunvara_4");
    ASSERT_NE(screen, nullptr);
    screen->SectionSelect(ClosetSection::hair, true);
    // Gives the camera time to finish its move, so the picture shows the close-up at rest.
    Seconds(1.2);
    Picture("face");

    screen->SelectTopSection(ClosetSection::swimwear);
    screen->SectionSelect(ClosetSection::swimwear, false);
    screen->OptionSelect(ClosetSection::swimwear, "4", 10, false, true);
    Seconds(1.2);
    Picture("outfit-priced");
    // Takes the priced item back before leaving, since an unpaid cart would hold the screen open.
    screen->EmptyCart();
    screen->ButtonReturn();
    // The first screen has to be gone before the next one opens, or OpenStory could return the old
    // one.
    Frames(2);

    // At episode 1 this book's partywear is not unlocked yet, and the story form locks further
    // sets on top of that.
    game.PlayingEpisodeSet("sunvara_6", 1);
    ClosetManager* story = OpenStory("sunvara_6", AvatarDress::DAYWEAR);
    ASSERT_NE(story, nullptr);
    Seconds(1.2);
    Picture("story-locked");
}

// The camera both screens share brings the face closer for the face sections and shows the whole avatar again for
// the others: on the wardrobe, and on avatar creation with its own tunables.
TEST_P(WardrobePictureTest, BothScreensComeCloseOnTheFaceAndStepBackForTheBody) {
    // The zoom is read as the x scale of the camera's object: a larger scale means closer.
    const auto scaleOf = [](const ClosetCamera& camera) { return camera.GetObject().GetTransform().LocalScale().x; };
    ClosetManager* wardrobe = OpenHome("sunvara_4");
    ASSERT_NE(wardrobe, nullptr);
    ASSERT_TRUE(wardrobe->closetCamera);
    // Read before the eyes section is chosen, as the base for the comparison: from a scale of 1
    // the close-up must pass 1.5.
    const float wardrobeBody = scaleOf(*wardrobe->closetCamera);
    wardrobe->SectionSelect(ClosetSection::eyes, true);
    Seconds(1.2);
    EXPECT_GT(scaleOf(*wardrobe->closetCamera), 1.5f * wardrobeBody) << "the wardrobe's face close-up";
    // The wardrobe is closed first, so that avatar creation is shown and measured alone.
    wardrobe->ButtonReturn();
    Frames(2);

    App::SetBook("sunvara_4");
    CharacterCreationManager::Show(
        "sunvara_4", [] {},
        [](engine::Object* screen) {
            if (screen != nullptr) {
                engine::Destroy(*screen);
            }
        },
        true);
    Seconds(1.2);
    CharacterCreationManager* creation = CharacterCreationManager::Current();
    ASSERT_NE(creation, nullptr);
    ASSERT_TRUE(creation->closetCamera);
    // The first-time tip over creation would hide the view.
    if (Popup* tip = PopupManager::Instance() != nullptr ? PopupManager::Instance()->FrontPopup() : nullptr) {
        // The tip may or may not be in front. If it is, it is closed through its own button tag
        // and given a second to go away.
        tip->OnPopupPanelButtonClick("close", nullptr);
        Seconds(1);
    }
    // Measured only after the tip is closed and the camera has come to rest, because the last
    // check compares with this value.
    const float creationBody = scaleOf(*creation->closetCamera);
    Picture("creation-body");
    ASSERT_TRUE(creation->sectionManager);
    creation->sectionManager->Select(ClosetSection::eyes);
    Seconds(1.2);
    EXPECT_GT(scaleOf(*creation->closetCamera), 1.5f * creationBody) << "creation's face close-up";
    Picture("creation-face");
    creation->sectionManager->Select(ClosetSection::tattoolegs);
    Seconds(1.2);
    // Compared as equal floats, not as roughly near, so the camera must have come fully back and
    // not still be moving.
    EXPECT_FLOAT_EQ(scaleOf(*creation->closetCamera), creationBody) << "back to the whole avatar";
}

// The shape's name becomes the end of each test's name, so it must be unique and made only of
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Phones, WardrobePictureTest, ::testing::ValuesIn(SHAPES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core::testing
