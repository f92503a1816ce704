/*
 * Exercises two optimizers that give a skeleton its page pictures from a separate textures folder
 * and decide when to let them go. The fixture writes a one-slot hero whose skins draw different
 * pages, so a SetSkins followed by UpdateMesh changes which page is in use.
 * SkeletonTextureOptimizer is given its skeleton by Init and releases a page that falls out of
 * use, while SkeletonTextureOptimizerMG is hooked in as the graphic's textureCallback and keeps
 * its pages until it is destroyed. The tests read loadedTextures by material name and hold weak
 * pointers to see that a picture is really freed.
 */
#include <functional>
#include <utility>

#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/textures/SkeletonTextureOptimizer.h"
#include "avatars/textures/SkeletonTextureOptimizerMG.h"
#include "base/Files.h"
#include "base/Format.h"
#include "core/config/Deployment.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/PageCache.h"
#include "engine/ui/Canvas.h"
#include "tests/core/resources/PagesFixture.h"

namespace core::testing {
namespace {

using engine::skeleton::Material;
using engine::skeleton::PageCache;
using engine::skeleton::SkeletonAnimation;
using engine::skeleton::SkeletonGraphic;

// The folder without a trailing slash; a page's texture name is this path, a slash and the page
// name without its extension.
constexpr const char* TEXTURES = "Avatars/Skeletons/hero/SP";

// One slot whose "alt" skin moves its picture from the red page to the blue one.
constexpr const char* HERO = R"({"atlas": "hero_Atlas",
    "pages": [{"name": "red", "width": 4, "height": 4}, {"name": "blue", "width": 4, "height": 4}],
    "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "pic"}],
    "skins": [{"name": "default", "attachments": {"s": {"pic": {"page": "red", "region": [0, 0, 4, 4]}}}},
              {"name": "alt", "attachments": {"s": {"pic": {"page": "blue", "region": [0, 0, 4, 4]}}}}]})";

// Verbose logging while it lives, as a deployment whose log level is "VERBOSE" asks for.
class VerboseLog {
public:
    // The copy is taken in the initialiser, before the body overwrites the current environment, so
    // the destructor has the earlier settings to put back.
    VerboseLog() : saved(DeploymentAccessor::Current().environment) {
        DeploymentConfigAsset config;
        EXPECT_TRUE(config.LoadFromJson(
            R"({"Version": "1.0", "Deployments": {"test": {"Environment": {"LOG_LEVEL": "VERBOSE"}}}})"));
        EXPECT_TRUE(config.TryGetEnvironment("test", DeploymentAccessor::Current().environment));
    }
    ~VerboseLog() { DeploymentAccessor::Current().environment = saved; }
    // A copy would put the saved environment back a second time, perhaps over settings made in
    // between.
    VerboseLog(const VerboseLog&) = delete;
    VerboseLog& operator=(const VerboseLog&) = delete;

private:
    DeploymentEnvironment saved;
};

// Runs what it is given in its next Update, as the story places a character in the middle of a frame.
struct DuringUpdate : engine::Component {
    std::function<void()> call;
    void Update() override {
        if (call) {
            // The exchange empties the member before the function runs, so it runs in one Update
            // only, and a function that sets a new call for the next Update does not lose it.
            std::exchange(call, nullptr)();
        }
    }
};

// A one-slot avatar whose pages lie in the avatar's textures folder, not beside its skeleton.
class OptimizerTest : public PagesTest {
protected:
    // Runs before the avatar below is made.
    bool WriteContent() {
        AddContent("Avatars/Skeletons/hero/hero.json", HERO);
        AddPage("Avatars/Skeletons/hero/SP/red.png", 4, 255, 0);
        AddPage("Avatars/Skeletons/hero/SP/blue.png", 4, 0, 255);
        return true;
    }

    // Uses EXPECT, not ASSERT, because a fatal assertion needs a function returning void and this
    // one returns a reference.
    template <class T>
    T& Skeleton(engine::Object& object) {
        T& skeleton = object.AddComponent<T>();
        EXPECT_TRUE(skeleton.Load("Avatars/Skeletons/hero/hero"));
        return skeleton;
    }
    static std::shared_ptr<engine::render::Texture> MaterialTexture(SkeletonGraphic& skeleton, std::size_t index) {
        std::vector<Material*>* materials = skeleton.ZD_GetMaterials();
        // A missing material list or an index past its end gives null, so a comparison fails with
        // a message instead of reading out of bounds.
        return materials != nullptr && index < materials->size() ? (*materials)[index]->MainTexture() : nullptr;
    }

    // Members are initialised in the order they are declared: the files are written first, then
    // the object is made, then the skeleton loads those files. Moving this below the skeleton
    // would make its Load look for content that is not there yet.
    bool written = WriteContent();
    engine::Object& avatar = engine::Object::Create("Hero");
    SkeletonAnimation& skeleton = Skeleton<SkeletonAnimation>(avatar);
    SkeletonTextureOptimizer& optimizer = avatar.AddComponent<SkeletonTextureOptimizer>();
};

// "hero_Atlas" loses "Atlas" and becomes "hero_", while "plainAtlas", which has no underscore,
// stays whole. The second Init on the same optimizer replaces the name found by the first.
TEST_F(OptimizerTest, TheAtlasBaseNameKeepsTheUnderscoreOfItsSuffix) {
    optimizer.Init(skeleton, TEXTURES);
    EXPECT_EQ(optimizer.atlasBaseName, "hero_");

    AddContent("Avatars/Skeletons/plain/plain.json", R"({"atlas": "plainAtlas", "bones": [{"name": "root"}]})");
    auto& plain = engine::Object::Create("Plain").AddComponent<SkeletonAnimation>();
    ASSERT_TRUE(plain.Load("Avatars/Skeletons/plain/plain"));
    optimizer.Init(plain, TEXTURES);
    EXPECT_EQ(optimizer.atlasBaseName, "plainAtlas");
}

TEST_F(OptimizerTest, APageNoMaterialUsesIsReleasedAtTheNextUpdateAndReloadedWhenUsedAgain) {
    optimizer.Init(skeleton, TEXTURES);
    skeleton.UpdateMesh();
    // Only the page in use is loaded: the default skin draws red, so blue has no entry until the
    // alt skin needs it.
    ASSERT_EQ(optimizer.loadedTextures.size(), 1u);
    // The key is the atlas base name, the page name and " (Instance)". The reference is read again
    // after blue is added, so it relies on the entry staying where it is.
    TextureCached& red = optimizer.loadedTextures.at("hero_red (Instance)");
    EXPECT_EQ(red.textureName, "Avatars/Skeletons/hero/SP/red");
    ASSERT_TRUE(red.textureData);
    EXPECT_EQ(MaterialTexture(skeleton, 0), red.textureData) << "the material draws the optimizer's page";
    // A shared pointer here would itself keep the picture alive, and the expiry check after the
    // skin change could not pass.
    const std::weak_ptr<engine::render::Texture> redTexture = red.textureData;

    // Stays verbose to the end of the test, which covers both skin changes and the destroy whose
    // unload lines are counted.
    const VerboseLog verbose;
    const auto unloads = [this](std::string_view page) {
        // Compares whole lines and counts from the start of the log, so the totals add up over the
        // test: red goes from 1 to 2 at the end.
        return std::ranges::count(Lines(), " - Unload Texture <Avatars/Skeletons/hero/SP/" + std::string(page) + ">");
    };
    skeleton.SetSkins({"alt"});
    skeleton.UpdateMesh();
    // Releasing empties textureData but leaves the entry in the map, so the same entry is filled
    // again when red comes back.
    EXPECT_FALSE(red.textureData);
    EXPECT_TRUE(redTexture.expired()) << "nothing holds the red page any more";
    EXPECT_EQ(unloads("red"), 1);
    ASSERT_TRUE(optimizer.loadedTextures.at("hero_blue (Instance)").textureData);

    // The cache is shared and its counter keeps running, so the check is against a baseline: going
    // back to red costs exactly one load.
    const int loads = PageCache::Shared().Loads();
    skeleton.SetSkins({});
    skeleton.UpdateMesh();
    EXPECT_TRUE(red.referenced);
    EXPECT_TRUE(red.textureData);
    EXPECT_EQ(PageCache::Shared().Loads(), loads + 1) << "read again from the content";
    EXPECT_FALSE(optimizer.loadedTextures.at("hero_blue (Instance)").textureData);
    EXPECT_EQ(unloads("blue"), 1);

    engine::Destroy(avatar);
    Frames(1);
    EXPECT_EQ(unloads("red"), 2) << "the page it held";
    EXPECT_EQ(unloads("blue"), 1) << "a page already let go is not unloaded again";
}

TEST_F(OptimizerTest, NothingDrawnIsWarnedAboutAndKeepsThePages) {
    optimizer.Init(skeleton, TEXTURES);
    skeleton.UpdateMesh();
    // The failed load leaves the skeleton without valid materials. The optimizer must not take
    // that for a page no longer in use, or it would release red.
    EXPECT_FALSE(skeleton.Load("Avatars/Skeletons/nobody/nobody"));
    skeleton.UpdateMesh();
    EXPECT_TRUE(Logged("Optimizing textures: the materials of Hero are invalid"));
    EXPECT_TRUE(optimizer.loadedTextures.at("hero_red (Instance)").textureData);
}

TEST_F(OptimizerTest, DestroyingTheAvatarFreesEveryPage) {
    optimizer.Init(skeleton, TEXTURES);
    skeleton.UpdateMesh();
    const std::weak_ptr<engine::render::Texture> red = optimizer.loadedTextures.at("hero_red (Instance)").textureData;
    // Without this check a page that was never loaded would also count as expired below and the
    // test would prove nothing.
    ASSERT_FALSE(red.expired());
    engine::Destroy(avatar);
    Frames(2);  // the last frame drawn with the avatar holds its pictures until the next one is drawn
    EXPECT_TRUE(red.expired());
}

TEST_F(OptimizerTest, AnAvatarMadeDuringAFrameDrawsThatFrameWithThePagesOfItsTexturesFolder) {
    // As the content build writes them: the template names the avatar's book and key, and the pages lie in SP/.
    const std::string folder = "Books/BooksData/sunvara_4/Avatars/";
    for (const auto& avatar : {std::pair{"hero", "AvatarMarovan"}, std::pair{"Player", "AvatarPlayer"}}) {
        const char* const key = avatar.first;
        const char* const component = avatar.second;
        // The key is both the folder and the file name, as in "Skeletons/hero/hero".
        const std::string skeletonPath = folder + "Skeletons/" + key + "/" + key;
        AddContent(folder + "Avatar_" + key + ".xml",
                   base::Format(R"(<object name="Avatar_{0}"><{1} key="{0}" bookKey="sunvara_4"/>)"
                                R"(<object name="Skeleton"><SkeletonAnimation skeleton="{2}"/></object></object>)",
                                key, component, skeletonPath));
        AddContent(skeletonPath + ".json", HERO);
        AddPage(folder + "Skeletons/" + key + "/SP/red.png");
        engine::Object& stage = engine::Object::Create("Stage");
        AvatarMarovan* made = nullptr;
        // The lambda captures locals by reference. That holds because Frames(1) runs it within
        // this turn of the loop, and DuringUpdate drops it as it runs.
        stage.AddComponent<DuringUpdate>().call = [&] {
            made = AvatarMarovan::InstancePrefab("sunvara_4", key, stage);
        };

        // One frame only: the avatar is made inside it and must already be drawn with the right
        // page, and a second frame would hide a page that came late.
        Frames(1);
        ASSERT_NE(made, nullptr) << key;
        EXPECT_FALSE(Logged("The skeleton page " + folder)) << key << ": no page is looked for beside the skeleton";
        const auto* pages = made->GetObject().GetComponent<SkeletonTextureOptimizer>();
        ASSERT_NE(pages, nullptr) << key;
        const auto& submeshes = made->skeletonView->CanvasRenderers();
        ASSERT_EQ(submeshes.size(), 1u) << key;
        ASSERT_TRUE(submeshes[0].Texture()) << key;
        EXPECT_EQ(submeshes[0].Texture(), pages->loadedTextures.at("hero_red (Instance)").textureData) << key;
    }
}

TEST_F(OptimizerTest, AnInterfaceSkeletonLoadsEachSubmeshPageOnceAndKeepsItUntilItGoes) {
    engine::Object& card = engine::Object::Create("Card");
    auto& graphic = Skeleton<SkeletonGraphic>(card);
    auto& pages = card.AddComponent<SkeletonTextureOptimizerMG>();
    // There is no Init here: the path and the callback must be in place before UpdateMesh, during
    // which the base name and the page map are filled.
    pages.texturePath = TEXTURES;
    graphic.textureCallback = pages;
    graphic.UpdateMesh();
    ASSERT_TRUE(pages.loadedTextures);
    EXPECT_EQ(pages.atlasBaseName, "hero_");
    const TextureCached& red = pages.loadedTextures->at("hero_red (Instance)");
    ASSERT_TRUE(red.textureData);
    EXPECT_EQ(graphic.CanvasRenderers().at(0).Texture(), red.textureData);
    // Only the texture comes from the optimizer; the submesh still draws with the graphic's own
    // base material.
    EXPECT_EQ(graphic.CanvasRenderers().at(0).GetMaterial(), &graphic.BaseMaterial());

    graphic.SetSkins({"alt"});
    graphic.UpdateMesh();
    EXPECT_TRUE(red.textureData) << "pages stay while the component lives";
    // Held weakly so that the test does not keep blue alive past the destroy below.
    const std::weak_ptr<engine::render::Texture> blue = pages.loadedTextures->at("hero_blue (Instance)").textureData;
    EXPECT_EQ(graphic.CanvasRenderers().at(0).Texture(), blue.lock());

    engine::Destroy(card);
    Frames(1);
    EXPECT_TRUE(blue.expired());
}

TEST_F(OptimizerTest, AnInterfaceSkeletonDrawsAMissingPageBlack) {
    engine::Object& card = engine::Object::Create("Card");
    auto& graphic = Skeleton<SkeletonGraphic>(card);
    auto& pages = card.AddComponent<SkeletonTextureOptimizerMG>();
    // No page lies in this folder, so the lookup fails and the submesh gets the cache's shared
    // black picture instead of a null texture.
    pages.texturePath = "Avatars/Skeletons/nobody/SP";
    graphic.textureCallback = pages;
    graphic.UpdateMesh();
    EXPECT_EQ(graphic.CanvasRenderers().at(0).Texture(), PageCache::Shared().Black());
}

}  // namespace
}  // namespace core::testing
