/*
 * Drives AvatarMarovan from template to screen: a cast avatar is instanced from registered
 * content, dressed, animated and given its texture pages, and the tests read back what it wears,
 * what each track plays and what was logged. Instancing with the default arguments also
 * initialises the avatar, so scene overrides have to be in SceneSkinManager beforehand. Those
 * overrides are static and shared between avatars, while outfit, expression and its line count
 * belong to one avatar. Work that ends with the frame, such as destruction, shows up after
 * Frames(1).
 */
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "tests/avatars/skeletal/AvatarFixture.h"

namespace core::testing {
namespace {

using Names = std::set<std::string>;

// The two standing avatars differ in what they lack: rosa has no finale, sleep or steam skin, and
// tobin has no partywear or daywear, so requests for those outfits must fall back.
class AvatarMarovanTest : public AvatarTest {
protected:
    AvatarMarovanTest() {
        // The auto idle field is needed by the test that counts dialogue lines; with it off an
        // expression would not end by itself.
        AddCastAvatar("rosa", {"normal", "body", "swimwear", "partywear", "daywear2", "overlay/paint"},
                      R"(autoIdleExpression="true")");
        // A cast member drawn only in swimwear, over a body skin of the fallback name.
        AddCastAvatar("tobin", {"body", "swimwear"});
    }

    // Makes and initialises a new rosa at each call, so a test that follows one avatar keeps the
    // reference instead of calling again.
    AvatarMarovan& Rosa() {
        AvatarMarovan* rosa = AvatarMarovan::InstancePrefab(BOOK, "rosa", stage);
        EXPECT_NE(rosa, nullptr);
        return *rosa;
    }
};

TEST_F(AvatarMarovanTest, TheLoaderDropsBlanksFromTheKeyAndAnswersNullForAMissingTemplate) {
    // Blanks inside the key go as well as those around it: " ro sa " becomes "rosa" before the
    // template Avatar_rosa is looked up.
    AvatarMarovan* rosa = AvatarMarovan::InstancePrefab(BOOK, " ro sa ", &stage, true);
    ASSERT_NE(rosa, nullptr);
    EXPECT_EQ(rosa->key, "rosa");
    EXPECT_EQ(rosa->bookKey, BOOK);
    // With no outfit named, the avatar starts in swimwear over its body skin.
    EXPECT_EQ(Worn(*rosa), (Names{"normal", "swimwear"}));

    // The last argument decides whether the new avatar is initialised. With false, the caller
    // still has to run InitWithDress to give it a key and an outfit.
    AvatarMarovan* bare = AvatarMarovan::InstancePrefab(BOOK, "rosa", &stage, false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->key, "") << "not initialised when not asked";

    EXPECT_EQ(AvatarMarovan::InstancePrefab(BOOK, "nobody", stage), nullptr);
    EXPECT_TRUE(Logged("Not found Avatar to instance >> Books/BooksData/sunvara_4/Avatars/Avatar_nobody"));
    EXPECT_EQ(AvatarMarovan::GetTexturesPath(BOOK, "rosa"), "Books/BooksData/sunvara_4/Avatars/Skeletons/rosa/SP");
}

TEST_F(AvatarMarovanTest, EachOutfitFallsBackToTheNearestOutfitTheSkeletonHas) {
    // Overrides are static, so they are cleared here to let the requested outfit alone decide the
    // skins.
    SceneSkinManager::Reset();
    // Each row gives the outfit asked for and the skins expected. For rosa, finale lands on
    // partywear and sleep on swimwear. Paint resolves to swimwear without the body skin, so
    // "normal" is absent there. Tobin's daywear ends at swimwear because he has no partywear
    // either, and 99, which is no enumerator, is handled the same way rather than failing.
    const struct {
        std::string_view key;
        AvatarDress dress;
        Names worn;
    } cases[] = {
        {"rosa", AvatarDress::SWIMWEAR, {"normal", "swimwear"}},
        {"rosa", AvatarDress::DAYWEAR2, {"normal", "daywear2"}},
        {"rosa", AvatarDress::FINALE, {"normal", "partywear"}},
        {"rosa", AvatarDress::SLEEP, {"normal", "swimwear"}},
        {"rosa", AvatarDress::PAINT, {"swimwear"}},
        {"tobin", AvatarDress::DAYWEAR, {"body", "swimwear"}},
        {"tobin", static_cast<AvatarDress>(99), {"body", "swimwear"}},
    };
    for (const auto& test : cases) {
        // Instanced without initialising, so InitWithDress below is the first dressing and no
        // default outfit comes before it.
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, test.key, &stage, false);
        ASSERT_NE(avatar, nullptr);
        avatar->InitWithDress(BOOK, test.key, test.dress);
        EXPECT_EQ(Worn(*avatar), test.worn) << test.key << " in " << static_cast<int>(test.dress);
        EXPECT_EQ(Playing(*avatar, AvatarMarovan::BODY_TRACK), "idle");
    }
}

TEST_F(AvatarMarovanTest, TheScenesOverlaysAreWornAndASkeletonWithoutABodyIsReported) {
    // Set before Rosa() because instancing already dresses her. The upper-case key shows that
    // overrides match an avatar whatever the case.
    SceneSkinManager::SetOverlay("ROSA", "overlay", "overlay/paint");
    EXPECT_EQ(Worn(Rosa()), (Names{"normal", "swimwear", "overlay/paint"}));

    // With neither "normal" nor "body" the avatar is still made and still wears its outfit; the
    // missing body is reported in the log and not treated as a failure.
    AddCastAvatar("ghost", {"swimwear"});
    AvatarMarovan* ghost = AvatarMarovan::InstancePrefab(BOOK, "ghost", stage);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(Worn(*ghost), (Names{"swimwear"}));
    EXPECT_TRUE(Logged("NOT FOUND 'NORMAL or BODY' AVATAR [ ghost ] SKIN: ghost"));
}

TEST_F(AvatarMarovanTest, SteamAndUndressedOutfitsLoopTheSteamOnItsOwnTrack) {
    AvatarMarovan& rosa = Rosa();
    // The skins given to rosa include no steam, so it is the requested outfit that starts the
    // loop. It has a track apart from the body's, which is why idle goes on playing beneath it.
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_STEAM_TRACK), "");
    rosa.InitWithDress(BOOK, "rosa", AvatarDress::STEAM);
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_STEAM_TRACK), "steam");
    EXPECT_EQ(Playing(rosa, AvatarMarovan::BODY_TRACK), "idle");
}

TEST_F(AvatarMarovanTest, ExpressionsAreNamedInAnyCaseWithTheirAliases) {
    AvatarMarovan& rosa = Rosa();
    // The rows run in order on one rosa, so a refused row is checked against what the row before
    // left playing. An unknown word such as "grinning" returns true because idle is played in its
    // place, whereas "angry" is a known expression without an animation and returns false.
    // "shocked" and "neutral" are aliases, "6" is read as the enumerator's number, and CTS names
    // take no _EX suffix.
    const struct {
        std::optional<std::string_view> text;
        bool played;
        AvatarExpresion expression;
        std::string_view animation;
    } cases[] = {
        {"shocked", true, AvatarExpresion::SURPRISED, "Expresiones/surprised_EX"},
        {"CTS_FLIRTY", true, AvatarExpresion::CTS_FLIRTY, "Expresiones/CTS_flirty"},
        {"happy", true, AvatarExpresion::HAPPY, "Expresiones/happy_EX"},
        {"neutral", true, AvatarExpresion::IDLE, "Expresiones/idle_EX"},
        {"6", true, AvatarExpresion::SURPRISED, "Expresiones/surprised_EX"},
        {"grinning", true, AvatarExpresion::IDLE, "Expresiones/idle_EX"},
        {"angry", false, AvatarExpresion::IDLE, "Expresiones/idle_EX"},
        {std::nullopt, false, AvatarExpresion::IDLE, "Expresiones/idle_EX"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(rosa.SetExpression(test.text), test.played) << test.text.value_or("null");
        EXPECT_EQ(rosa.getPlayingExpression(), test.expression) << test.text.value_or("null");
        EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_EXPRESSION_TRACK), test.animation) << test.text.value_or("null");
    }
    EXPECT_TRUE(Logged("Unknown Avatar Expression:grinning"));
    EXPECT_TRUE(Logged("! Not found animation:Expresiones/angry_EX Character: rosa"));
    // Expressions play at half speed. The entry read here is still idle's, as the two refused rows
    // started nothing.
    EXPECT_FLOAT_EQ(rosa.skeletonView->State().Current(AvatarMarovan::CAST_EXPRESSION_TRACK)->timeScale, 0.5f);
}

TEST_F(AvatarMarovanTest, AnExpressionLastsThreeLinesOfDialogueThatAreNotTheNarrators) {
    AvatarMarovan& rosa = Rosa();
    ASSERT_TRUE(rosa.SetExpression(AvatarExpresion::HAPPY));
    // Three lines are passed, yet happy is still playing afterwards, so they did not all count
    // towards the three that end an expression.
    rosa.OnLineUpdate(true, false);
    rosa.OnLineUpdate(false, true);
    rosa.OnLineUpdate(false, false);
    EXPECT_EQ(rosa.getPlayingExpression(), AvatarExpresion::HAPPY);
    // The refresh also restarts the count. If the last line above still counted, the two lines
    // below would make three and idle would be back too early.
    rosa.RefreshSkin(false);
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_EXPRESSION_TRACK), "Expresiones/happy_EX")
        << "a refresh keeps the expression, and counts its lines again";
    for (int line = 0; line < 2; ++line) {
        rosa.OnLineUpdate(false, false);
    }
    EXPECT_EQ(rosa.getPlayingExpression(), AvatarExpresion::HAPPY);
    rosa.OnLineUpdate(false, false);
    EXPECT_EQ(rosa.getPlayingExpression(), AvatarExpresion::IDLE);

    // With the flag off the count has no effect: five lines, two more than the limit, leave happy
    // playing.
    rosa.autoIdleExpression = false;
    ASSERT_TRUE(rosa.SetExpression(AvatarExpresion::HAPPY));
    for (int line = 0; line < 5; ++line) {
        rosa.OnLineUpdate(false, false);
    }
    EXPECT_EQ(rosa.getPlayingExpression(), AvatarExpresion::HAPPY);
}

TEST_F(AvatarMarovanTest, BodyAnimationsEmptyTheOtherTracksAndUnknownOnesAreRefused) {
    AvatarMarovan& rosa = Rosa();
    // Steam fills the steam track next to the body and expression tracks, so the emptying done by
    // PlayAnim can be seen on both of the others.
    rosa.InitWithDress(BOOK, "rosa", AvatarDress::STEAM);
    ASSERT_TRUE(rosa.PlayAnim("snapshot", 2, false));
    auto& state = rosa.skeletonView->State();
    EXPECT_EQ(Playing(rosa, AvatarMarovan::BODY_TRACK), "snapshot");
    EXPECT_FLOAT_EQ(state.Current(AvatarMarovan::BODY_TRACK)->timeScale, 2);
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_EXPRESSION_TRACK), "");
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_STEAM_TRACK), "");

    // A refused animation returns false before anything is touched, so the snapshot keeps its
    // place on the body track.
    EXPECT_FALSE(rosa.PlayAnim("dance", 1, true));
    EXPECT_TRUE(Logged("CAN'T PLAY ANIM:dance"));
    EXPECT_EQ(Playing(rosa, AvatarMarovan::BODY_TRACK), "snapshot");

    // PlayAnimNoMix gives the new entry a mix duration of 0, so the body goes straight from the
    // snapshot pose to idle without a blend.
    ASSERT_TRUE(rosa.PlayAnimNoMix("idle", 1, true));
    EXPECT_EQ(state.Current(AvatarMarovan::BODY_TRACK)->mixDuration, 0) << "nothing to mix from";
}

TEST_F(AvatarMarovanTest, AnAvatarWhoseSkeletonCannotLoadIsDestroyedOnceWithoutEndlessRetries) {
    // The final false registers the template without a skeleton, which makes loading fail.
    AddCastAvatar("lost", {}, R"(IsInCutscene="true")", false);
    AvatarMarovan* lost = AvatarMarovan::InstancePrefab(BOOK, "lost", stage);
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(Count("Unable to find Skeleton. Destroy Marovan Instance..."), 1);
    EXPECT_EQ(Count("Marovan Skeleton not yet loaded. Try instace..."), 1);
    // The avatar is still there because destruction waits for the end of the frame. The reference
    // is taken now so that it can be asked later whether its object has gone.
    engine::Ref<engine::Object> object = &lost->GetObject();
    // A refresh on an avatar already due for destruction must not start loading again, or each
    // attempt would log, destroy and retry; both counts therefore stay at 1.
    lost->RefreshSkin(true);
    EXPECT_EQ(Count("Unable to find Skeleton. Destroy Marovan Instance..."), 1);
    EXPECT_EQ(Count("Marovan Skeleton not yet loaded. Try instace..."), 1) << "no retry on the way out";
    Frames(1);
    EXPECT_TRUE(object.IsNull());
}

TEST_F(AvatarMarovanTest, ASnapshotFreezesTheExpressionAndShowsOnlyItsOwnOverlay) {
    // Put on another avatar on purpose, to show that preparing rosa's snapshot clears overrides
    // beyond her own.
    SceneSkinManager::SetOverlay("tobin", "overlay", "overlay/paint");
    AvatarMarovan& rosa = Rosa();
    rosa.PrepareSnapshot(AvatarDress::PARTYWEAR, "HAPPY", "overlay/paint");
    EXPECT_EQ(Worn(rosa), (Names{"normal", "partywear", "overlay/paint"}));
    EXPECT_EQ(SceneSkinManager::GetOverlays("tobin"), std::nullopt) << "the other overrides are reset";
    auto& state = rosa.skeletonView->State();
    EXPECT_EQ(Playing(rosa, AvatarMarovan::BODY_TRACK), "snapshot");
    EXPECT_FALSE(state.Current(AvatarMarovan::BODY_TRACK)->loop);
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_EXPRESSION_TRACK), "Expresiones/happy_EX");
    // A time scale of 0 holds the expression at one pose, so the picture does not depend on when
    // it is taken.
    EXPECT_EQ(state.Current(AvatarMarovan::CAST_EXPRESSION_TRACK)->timeScale, 0);

    // Unlike SetExpression, the snapshot matches the enumerator's name exactly: "HAPPY" was
    // accepted above, while "happy" is unknown and gives idle.
    rosa.PrepareSnapshot(AvatarDress::SWIMWEAR, "happy");
    EXPECT_TRUE(Logged("Unknown Avatar Expression: happy")) << "snapshots take the name as written";
    EXPECT_EQ(Playing(rosa, AvatarMarovan::CAST_EXPRESSION_TRACK), "Expresiones/idle_EX");
}

TEST_F(AvatarMarovanTest, ItsTexturePagesAreServedFromTheCharactersFolderWhenTheTemplateAsks) {
    AddCastAvatar("hd", {"normal"}, R"(textureExtraPath="hd")");
    AddCastAvatar("flat", {"normal"}, R"(multipleTextureSet="false")");
    // The path is the character's folder plus SP, with textureExtraPath added as a further folder.
    // An avatar whose template turns multipleTextureSet off gets no SkeletonTextureOptimizer,
    // which the comparison below sees as nullopt.
    const struct {
        std::string_view key;
        std::optional<std::string_view> path;
    } cases[] = {
        {"rosa", "Books/BooksData/sunvara_4/Avatars/Skeletons/rosa/SP"},
        {"hd", "Books/BooksData/sunvara_4/Avatars/Skeletons/hd/SP/hd"},
        {"flat", std::nullopt},
    };
    for (const auto& test : cases) {
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, test.key, stage);
        ASSERT_NE(avatar, nullptr);
        Frames(1);
        const auto* pages = avatar->GetObject().GetComponent<SkeletonTextureOptimizer>();
        EXPECT_EQ(pages != nullptr ? std::optional<std::string_view>(pages->texturePath) : std::nullopt, test.path)
            << test.key;
    }
}

// PagesWorn works from the template alone, before an instance exists, so it has to repeat the
// outfit fallback that dressing performs. A difference would read ahead pages that are not used,
// or miss some that are.
TEST_F(AvatarMarovanTest, ThePagesReadAheadForADressAreThoseItsTextureLoaderThenLoads) {
    // Each skin on a page of its own, but the partywear also on the body's page.
    const std::string skeleton = R"({"pages": [{"name": "n", "width": 4, "height": 4}, {"name": "s", "width": 4,
        "height": 4}, {"name": "p", "width": 4, "height": 4}], "bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "body"}, {"name": "b", "bone": "root",
        "attachment": "outfit"}, {"name": "c", "bone": "root", "attachment": "belt"}], "skins": [
        {"name": "normal", "attachments": {"a": {"body": {"page": "n", "region": [0, 0, 1, 1]}}}},
        {"name": "swimwear", "attachments": {"b": {"outfit": {"page": "s", "region": [0, 0, 1, 1]}}}},
        {"name": "partywear", "attachments": {"b": {"outfit": {"page": "p", "region": [0, 0, 1, 1]}},
                                              "c": {"belt": {"page": "n", "region": [1, 1, 1, 1]}}}}],
        "animations": {"idle": {}}})";
    // The three avatars share one skeleton and differ in their template fields alone. The skeleton
    // content is added by hand, so AddCastAvatar is told not to supply its own.
    for (const std::string_view key : {"ines", "hd", "flat"}) {
        const std::string_view fields = key == "hd"     ? R"(textureExtraPath="hd")"
                                        : key == "flat" ? R"(multipleTextureSet="false")"
                                                        : "";
        AddCastAvatar(key, {}, fields, false);
        AddContent(BookPath("Avatars/Skeletons/" + std::string(key) + "/" + std::string(key) + ".json"), skeleton);
    }
    const std::string folder = BookPath("Avatars/Skeletons/");
    const struct {
        std::string_view key;
        AvatarDress dress;
        std::vector<std::string> pages;
    } cases[] = {
        {"ines", AvatarDress::DAYWEAR, {folder + "ines/SP/n", folder + "ines/SP/p"}},
        {"ines", AvatarDress::PAINT, {folder + "ines/SP/s"}},
        {"hd", AvatarDress::SLEEP, {folder + "hd/SP/hd/n", folder + "hd/SP/hd/s"}},
        {"flat", AvatarDress::DAYWEAR, {}},
    };
    for (const auto& test : cases) {
        std::vector<std::string> ahead;
        for (const PageAhead& page :
             AvatarMarovan::PagesWorn(*AvatarMarovan::CastTemplate(BOOK, test.key), BOOK, test.key, test.dress)) {
            ahead.push_back(page.TextureName());
        }
        // Compared as lists, so the order counts and a page named twice would fail.
        EXPECT_EQ(ahead, test.pages) << test.key << " in " << static_cast<int>(test.dress);

        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(BOOK, test.key, &stage, false);
        ASSERT_NE(avatar, nullptr);
        avatar->InitWithDress(BOOK, test.key, test.dress);
        Frames(1);
        // Pages load on demand, so the mesh is brought up to date before the loaded ones are read.
        avatar->skeletonView->UpdateMesh();
        std::set<std::string> loaded;
        // "flat" has no loader, so the set stays empty and matches its empty list of pages.
        if (const auto* pages = avatar->GetObject().GetComponent<SkeletonTextureOptimizer>()) {
            for (const auto& [material, page] : pages->loadedTextures) {
                loaded.insert(page.textureName);
            }
        }
        EXPECT_EQ(loaded, std::set<std::string>(test.pages.begin(), test.pages.end())) << test.key;
        engine::Destroy(avatar->GetObject());
    }
}

TEST_F(AvatarMarovanTest, TheTemplatesRenderOrderWinsOverTheStages) {
    AvatarMarovan& rosa = Rosa();
    rosa.SetRenderOrder(4);
    EXPECT_EQ(rosa.skeletonView->SortingOrder(), 4);
    // The field is written directly, so SetRenderOrder is called again to apply it. The same
    // argument, 4, now gives 9.
    rosa.overrideRenderOrder = 9;
    rosa.SetRenderOrder(4);
    EXPECT_EQ(rosa.skeletonView->SortingOrder(), 9);
}

}  // namespace
}  // namespace core::testing
