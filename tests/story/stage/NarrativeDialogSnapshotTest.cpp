/*
 * Checks which still picture a dialogue portrait picks for a character, dress and expression.
 * Tests put picture files into the book's snapshot folder, call Init and perhaps
 * SetMarovanExpression, and read the chosen picture back through Shown. The choice tries overlay
 * pictures first, then the expression, then the resting face, then the resting face in swimwear.
 * Overlays and outfits live in SceneSkinManager, outside the portrait, so they have to be set
 * before Init and cleared between tests.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/scene/SceneSkinManager.h"
#include "base/Text.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "tests/core/resources/PagesFixture.h"

namespace core::testing {
namespace {

constexpr const char* FOLDER = "Books/BooksData/sunvara_6/Snapshots/";

class NarrativeDialogSnapshotTest : public PagesTest {
protected:
    NarrativeDialogSnapshotTest() {
        // The skins and overlays are shared by all tests in the program. They are cleared before
        // and after, so that nothing passes from one test to another in either direction.
        SceneSkinManager::Reset();
        engine::Object& root = engine::Object::Create("Portrait");
        engine::Object& picture = engine::Object::Create("Picture", &root);
        image = &picture.AddComponent<engine::ui::Image>();
        portrait = &root.AddComponent<NarrativeDialogSnapshot>();
        // The portrait is built in code and not from a prefab, so its picture reference has to be
        // set by hand before the first Init.
        portrait->marovanPic = image;
    }
    ~NarrativeDialogSnapshotTest() override { SceneSkinManager::Reset(); }

    void AddPictures(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            AddPage(std::string(FOLDER) + name + ".png");
        }
    }
    // The picture shown, by its name in the book's snapshot folder (logical paths come in lower case).
    std::string Shown() const {
        // An image without a sprite gives an empty name, which the release test relies on.
        const auto& sprite = image->GetSprite();
        if (!sprite) {
            return "";
        }
        const std::string path = sprite->path;
        const std::size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    engine::ui::Image* image = nullptr;
    NarrativeDialogSnapshot* portrait = nullptr;
};

TEST_F(NarrativeDialogSnapshotTest, PictureFallsBackFromExpressionToRestingFaceToSwimwear) {
    struct Case {
        std::vector<std::string> pictures;
        const char* expression;
        const char* shown;
    };
    for (const Case& c : std::vector<Case>{
             {{"rosa_HAPPY_DAYWEAR", "rosa_IDLE_DAYWEAR", "rosa_IDLE_SWIMWEAR"}, "HAPPY", "rosa_HAPPY_DAYWEAR"},
             // Expression names are exact here: "happy" is the resting face, but is kept as given.
             {{"rosa_HAPPY_DAYWEAR", "rosa_IDLE_DAYWEAR"}, "happy", "rosa_IDLE_DAYWEAR"},
             {{"rosa_IDLE_DAYWEAR"}, "SAD", "rosa_IDLE_DAYWEAR"},
             {{"rosa_IDLE_SWIMWEAR"}, "SAD", "rosa_IDLE_SWIMWEAR"},
         }) {
        // Removes the previous case's pictures. Otherwise rosa_IDLE_DAYWEAR would still be found
        // in the last case, and the fall back to swimwear would never be reached.
        std::filesystem::remove_all(ContentFolder() / "Books");
        AddPictures(c.pictures);
        // Cleared so that a picture left from the case before cannot pass for a new choice.
        image->SetSprite(engine::ui::SpritePtr{});
        portrait->Init("sunvara_6", "Rosa", AvatarDress::DAYWEAR);
        portrait->SetMarovanExpression(c.expression);
        EXPECT_EQ(Shown(), base::ToLower(c.shown)) << c.expression;
        EXPECT_EQ(portrait->currentExpression, c.expression);
        EXPECT_EQ(portrait->GetMarovan(), "rosa");
        EXPECT_TRUE(portrait->GetObject().ActiveSelf());
    }
    // A character the book has no picture of still shows, with the picture it had, and the log names the picture
    // looked for; empty words change nothing.
    portrait->GetObject().SetActive(false);
    portrait->Init("sunvara_6", "Mila", AvatarDress::DAYWEAR);
    // The last case's picture is still showing, since a failed search does not touch the image.
    EXPECT_EQ(Shown(), "rosa_idle_swimwear");
    EXPECT_TRUE(portrait->GetObject().ActiveSelf());
    EXPECT_TRUE(Logged("Not found portrait picture Books/BooksData/sunvara_6/Snapshots/mila_IDLE_DAYWEAR"));
    portrait->SetMarovanExpression("");
    EXPECT_EQ(portrait->currentExpression, "IDLE");
}

TEST_F(NarrativeDialogSnapshotTest, OverlayPicturesComeFirstAndNoneIsSkipped) {
    // NONE_rosa is really in the folder, so if it is not shown, that is because NONE is skipped
    // and not because the file is missing.
    AddPictures({"BLINDFOLD_DAYWEAR_rosa", "BLINDFOLD_rosa", "NONE_rosa", "rosa_IDLE_DAYWEAR"});
    SceneSkinManager::SetOverlay("rosa", "hat", "NONE");
    // The part after the slash names the picture: overlay/BlindFold leads to
    // BLINDFOLD_DAYWEAR_rosa.
    SceneSkinManager::SetOverlay("rosa", "eyes", "overlay/BlindFold");
    portrait->Init("sunvara_6", "ROSA", AvatarDress::DAYWEAR);
    EXPECT_EQ(Shown(), base::ToLower("BLINDFOLD_DAYWEAR_rosa"));

    // In an outfit without an overlay picture of its own: the overlay alone, before the plain face.
    portrait->Init("sunvara_6", "rosa", AvatarDress::SLEEP);
    EXPECT_EQ(Shown(), base::ToLower("BLINDFOLD_rosa"));
}

TEST_F(NarrativeDialogSnapshotTest, SceneOutfitWinsAndReleaseEmptiesThePortrait) {
    // Both pictures exist, so the one shown tells which dress was used and not merely which file
    // was found.
    AddPictures({"rosa_IDLE_NUDE", "rosa_IDLE_DAYWEAR"});
    SceneSkinManager::SetSkin("rosa", "NUDE");
    portrait->Init("sunvara_6", "rosa", AvatarDress::DAYWEAR);
    EXPECT_EQ(portrait->GetDress(), AvatarDress::NUDE);
    EXPECT_EQ(Shown(), base::ToLower("rosa_IDLE_NUDE"));

    portrait->ReleaseNow();
    EXPECT_TRUE(portrait->IsEmpty());
    EXPECT_FALSE(portrait->GetObject().ActiveSelf());
    // The image was created without a sprite, so getting its own picture back means showing none.
    EXPECT_EQ(Shown(), "") << "the portrait's own picture comes back";

    portrait->Prepare();
    EXPECT_TRUE(portrait->GetObject().ActiveSelf());
    // Prepare turns the portrait on but keeps the picture off, so no face shows before a character
    // is set.
    EXPECT_FALSE(image->GetObject().ActiveSelf());
    // No name means no character, and the portrait stays empty.
    portrait->SetMarovan("sunvara_6", std::nullopt, AvatarDress::DAYWEAR);
    EXPECT_TRUE(portrait->IsEmpty());
}

}  // namespace
}  // namespace core::testing
