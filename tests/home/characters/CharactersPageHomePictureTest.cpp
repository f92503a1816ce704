// The cast page inside the home scene, opened as the player opens it: the preview's "Cast" button asks the home
// runner, which makes the character pictures and then shows the page with the cards it computed from the stored
// story. On a narrow, a common and a wide phone, the home's top bar and footer must leave the page's header, back
// button and notes uncovered; pictures of the wall and of a bio go to build/pictures/characters for a person to judge.
// Without built content the test is skipped.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Files.h"
#include "core/popups/PopupManager.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/characters/CharactersPage.h"
#include "home/characters/CharactersPageBio.h"
#include "home/runner/RunnerLibrary.h"
#include "home/shelves/LibraryFooterUI.h"
#include "story/vars/NarrativeVars.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/home/preview/BuiltContent.h"
#include "tests/home/preview/PreviewFixture.h"
#include "tests/support/PhoneShapes.h"

namespace core::testing {
namespace {

using engine::testing::Shape;
using engine::testing::SHAPES;

class CharactersPageHomePictureTest : public BookPreviewTest, public ::testing::WithParamInterface<Shape> {
protected:
    CharactersPageHomePictureTest()
        : BookPreviewTest(ShippedCatalogue(), {BuildFolder() / "content", Staged("library"), Staged("sunvara_4")},
                          engine::render::OffscreenFor(GetParam().size)) {
        ui.SetScreen({GetParam().size, {}});
        std::filesystem::create_directories(Folder());
    }

    static std::filesystem::path Folder() { return BuildFolder() / "pictures" / "characters"; }

    void Picture(std::string_view name) {
        const std::optional<engine::render::Image> frame = ui.DrawNow(true);
        ASSERT_TRUE(frame);
        const std::string file = "home-" + std::string(name) + "-" + std::string(GetParam().name) + ".png";
        EXPECT_TRUE(engine::render::SavePng(*frame, Folder() / file)) << name;
    }
    void Tap(engine::Object* object) {
        ASSERT_NE(object, nullptr);
        auto* button = object->GetComponentInChildren<engine::ui::Button>(true);
        ASSERT_NE(button, nullptr) << object->Name();
        button->Click();
    }
};

TEST_P(CharactersPageHomePictureTest, TheCastButtonOpensThePageWithTheStoredCards) {
    if (!HasBuiltContent()) {
        GTEST_SKIP() << "the content and its packages are not built";
    }
    // The book's own information, with its cast, in place of the fixture's empty one.
    const std::string info = "Books/BooksData/sunvara_4/sunvara_4.json";
    AddContent(info, base::ReadFile(Staged("sunvara_4") / info).value_or("{}"));
    Build(HOME);
    App::Library()->Load(ShippedCatalogue());
    // A player in the second episode of the default book, who has met Nadia, coupled with them, and Kasimir.
    Game& player = *App::GetGame();
    player.PlayerNameSet("sunvara_4", "Ana");
    player.PlayingEpisodeSet("sunvara_4", 2);
    NarrativeVars& story = *NarrativeVars::Instance();
    story.SetEpisodeVar(4, 1, "$s04001_nadia_card", "nadia; Coupled; Dance teacher; Never misses a sunrise swim");
    story.SetEpisodeVar(4, 1, "$s04001_nadia_couple_trait", "PLAYER");
    story.SetEpisodeVar(4, 1, "$s04001_kasimir_card", "kasimir; Taken; Food truck owner; Cooks for everyone");
    Build(HOME);
    Seconds(1);
    while (PopupManager::CloseFront()) {
        Seconds(0.5);
    }
    RunnerLibrary::GetInstance()->OnClick({"clickBook", "sunvara_4", {}});
    Seconds(1.5);

    Tap(&page->charactersBtt->GetObject());
    Seconds(2);
    ASSERT_TRUE(page->IsCharacterPageOpen());
    auto* cast = page->charactersPage->GetComponent<CharactersPage>();
    ASSERT_NE(cast, nullptr);
    EXPECT_TRUE(cast->photosDict.contains("sunvara_4nadia"));
    EXPECT_TRUE(cast->photosDict.contains("sunvara_4belen_unknown"));
    Picture("wall");

    Tap(cast->photosDict.at("sunvara_4nadia").Get());
    Seconds(1.5);
    auto* bio = page->charactersPage->GetComponent<CharactersPageBio>();
    ASSERT_NE(bio, nullptr);
    EXPECT_EQ(bio->CurrentAvatar(), "sunvara_4nadia");
    EXPECT_EQ(bio->occupation->GetText(), "Dance teacher");
    EXPECT_TRUE(bio->coupleRootMe->ActiveInHierarchy());
    Picture("bio-nadia");

    // The way back: the bio to the wall, the wall to the season page, with the footer again.
    Tap(bio->GetObject().FindDeep("Back"));
    Seconds(0.5);
    EXPECT_TRUE(cast->photos->ActiveInHierarchy());
    Tap(cast->GetObject().FindDeep("BackToSeason"));
    Seconds(0.5);
    EXPECT_FALSE(page->IsCharacterPageOpen());
    EXPECT_TRUE(page->bottomUI->ActiveInHierarchy());
    EXPECT_TRUE(page->footerUI->GetObject().ActiveInHierarchy());
    Picture("back-to-season");
}

INSTANTIATE_TEST_SUITE_P(Phones, CharactersPageHomePictureTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core::testing
