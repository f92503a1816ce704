// The characters page of each book driven by taps through the real engine and hit test, on a narrow, a common and
// a wide phone, over the books' own built content; a picture of the photo wall and of a bio goes to
// build/characters-shots for a person to look at.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"
#include "core/popups/PopupManager.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "home/characters/CharactersPageBio.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "tests/home/characters/CharactersStage.h"
#include "tests/support/DrivenCommands.h"
#include "tests/support/GpuDriver.h"
#include "tests/support/PhoneShapes.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/drive/Session.h"

namespace core::testing {
namespace {

using engine::testing::Shape;
using engine::testing::SHAPES;

class CharactersPageJourney : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        engine::testing::KeepGpuDriverLoaded();
        drive::SessionOptions options;
        options.engine.content = app::BuiltContentFolder();
        options.engine.moreContent = {CHARACTERS_CONTENT};
        for (const char* package : {"library", "sunvara_4", "sunvara_5", "sunvara_6"}) {
            options.engine.moreContent.push_back(std::filesystem::path(STAGED_PACKAGES) / "game" / package);
        }
        options.engine.sound = false;
        options.engine.windowSize = GetParam().size;
        options.dataFolder = data.Path();
        std::filesystem::create_directories(CHARACTERS_PICTURES);
        std::string error;
        session = drive::Session::Start(
            options, {[](engine::Engine& engine) { engine.LoadScene("characters"); }, PopupManager::FrontPopupName},
            error);
        ASSERT_TRUE(session) << error;
        Run("wait 0.5");
        ASSERT_NE(CharactersStage::Instance(), nullptr);
    }

    base::Json Run(const std::string& command) { return drive::testing::RunCommand(*session, command); }
    // Whether a visible text contains the words; the errors logged meanwhile are kept for the end.
    bool Shows(std::string_view text) {
        const base::Json screen = Run("screen");
        for (const base::Json& error : screen["errors"].Items()) errors.push_back(error.AsString());
        return drive::testing::ScreenShows(screen, text);
    }
    void Shot(std::string_view name) {
        drive::testing::ShotInto(*session, CHARACTERS_PICTURES, std::string(name) + "-" + std::string(GetParam().name));
    }
    void Open(const std::string& book) {
        CharactersStage::Instance()->Show(book);
        Run("wait 1");
    }
    CharactersPageBio& Bio() { return *CharactersStage::Instance()->page->GetComponent<CharactersPageBio>(); }
    // The errors logged so far, but for the skeletal avatar's first frame, which asks for its texture page
    // beside the skeleton before its page loader is attached.
    std::vector<std::string> Errors() {
        Shows("");
        std::erase_if(errors, [](const std::string& line) { return line.find("skeleton page") != std::string::npos; });
        return errors;
    }

    // The game's data folder, which outlives the session.
    const base::testing::TemporaryFolder data{"sunvara-characters"};
    std::unique_ptr<drive::Session> session;
    std::vector<std::string> errors;
};

TEST_P(CharactersPageJourney, EachBookShowsItsWallAndTheBioOfATappedCharacter) {
    for (const char* logical : {"Prefabs/CharactersPage", "books/BooksData/sunvara_4/Prefabs/Photos/NADIA",
                                "books/BooksData/sunvara_6/Prefabs/notesCustom"}) {
        const auto found = session->GetEngine().GetAssets().LoadTemplate(logical);
        ASSERT_TRUE(found) << logical;
        EXPECT_EQ(found->Check(), std::vector<std::string>()) << logical;
    }

    Open("sunvara_4");
    EXPECT_TRUE(Shows("The cast"));
    EXPECT_TRUE(Shows("Nadia"));
    EXPECT_TRUE(Shows("?")) << "Belen has not been met";
    Shot("wall-sunvara_4");
    Run("tap ?");
    Run("wait 0.5");
    EXPECT_TRUE(Shows("The cast")) << "the unmet character's photo keeps the wall";

    Run("tap Nadia");
    Run("wait 1");
    EXPECT_EQ(Bio().CurrentAvatar(), "sunvara_4nadia");
    EXPECT_TRUE(Shows("Dance teacher"));
    EXPECT_TRUE(Shows("Coupled with you"));
    Shot("bio-sunvara_4-nadia");
    Run("tap kasimir");
    Run("wait 1");
    EXPECT_EQ(Bio().CurrentAvatar(), "sunvara_4kasimir");
    EXPECT_TRUE(Shows("Belen")) << "coupled with another character";
    Shot("bio-sunvara_4-kasimir");
    Run("tap Back");
    Run("wait 0.5");
    EXPECT_TRUE(Shows("The cast"));

    // The villa's book brings its own notes panel.
    Open("sunvara_6");
    Shot("wall-sunvara_6");
    Run("tap Dario");
    Run("wait 1");
    EXPECT_TRUE(Shows("VILLA FILE"));
    EXPECT_TRUE(Shows("Chef"));
    Shot("bio-sunvara_6-dario");
    EXPECT_EQ(Errors(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Phones, CharactersPageJourney, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core::testing
