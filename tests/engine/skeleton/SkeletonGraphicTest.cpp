#include <fstream>

#include "base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/PageCache.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonLoopAnim.h"
#include "tests/engine/skeleton/SkeletonFixture.h"
#include "tests/engine/ui/GpuUiFixture.h"

namespace engine::skeleton {
namespace {

using ui::testing::Rgba;

// Draws every submesh from the white texture: the fixture's page is not among the assets.
class WhitePages : public ISkeletonTextureCallback {
public:
    std::shared_ptr<render::Texture> white;
    void OnTextureUpdate(CanvasRenderer& canvasRenderer, const Material& material, Material&) override {
        canvasRenderer.SetMaterial(material, white);
    }
};

// The fixture drawn ten times its size at the middle of a 72x128 hidden window, one pixel to ten canvas units:
// the body is a white square about the origin, the red arm a smaller one a hundred units to the right.
class SkeletonGraphicTest : public ui::testing::GpuUiTest {
protected:
    void SetUp() override {
        GpuUiTest::SetUp();
        Object& avatar = Place(MakeCanvas("Canvas"), "Avatar", {360, 640, 0, 0});
        avatar.GetTransform().SetLocalScale(10);
        graphic = &avatar.AddComponent<SkeletonGraphic>();
        auto& pages = avatar.AddComponent<WhitePages>();
        pages.white = gpu->renderer->White();
        graphic->textureCallback = pages;
        graphic->SetData(FixtureData(), "avatars");
    }
    // The pixel at a canvas point of a frame drawn now.
    Rgba At(float x, float y) {
        const auto frame = ui.DrawNow(true);
        return frame ? GpuUiTest::At(*frame, x, y) : Rgba{};
    }

    bool Logged(std::string_view part) const {
        return std::ranges::any_of(*lines,
                                   [part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    SkeletonGraphic* graphic = nullptr;
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    base::Log::ScopedSink sink{[held = lines](base::Log::Level, std::string_view text) { held->emplace_back(text); }};
};

TEST_F(SkeletonGraphicTest, DrawsSlotsOnTheirBonesAndMirrors) {
    constexpr Rgba WHITE_PIXEL{255, 255, 255, 255};
    constexpr Rgba RED_PIXEL{255, 0, 0, 255};
    EXPECT_EQ(At(360, 640), WHITE_PIXEL);
    EXPECT_EQ(At(465, 645), RED_PIXEL);
    EXPECT_NE(At(255, 645), RED_PIXEL);

    graphic->SetMirrored(true);
    EXPECT_EQ(At(255, 645), RED_PIXEL);
    EXPECT_NE(At(465, 645), RED_PIXEL);
}

TEST_F(SkeletonGraphicTest, PlaysItsAnimationEveryFrame) {
    graphic->State().SetAnimation(0, "swap", false);
    Frames(40);  // past half a second: the arm is hidden
    EXPECT_EQ(graphic->GetSkeleton().AttachmentOf(1), nullptr);
    EXPECT_NE(At(465, 645), (Rgba{255, 0, 0, 255}));

    // Cut straight to another animation, the arm is back at once; an unknown one changes nothing.
    ASSERT_NE(graphic->Play("turn", false), nullptr);
    EXPECT_NE(graphic->GetSkeleton().AttachmentOf(1), nullptr);
    EXPECT_EQ(graphic->Play("wave"), nullptr);
    EXPECT_EQ(graphic->State().Current(0)->Name(), "turn");
}

TEST_F(SkeletonGraphicTest, MixesAsItsSkeletonSaysWhenNothingElseDoes) {
    std::string text = FIXTURE_SKELETON;
    text.insert(text.find('{') + 1, R"("defaultMix": 0.25,)");
    std::string error;
    graphic->SetData(SkeletonData::Parse(text, error), "avatars");
    ASSERT_TRUE(graphic->Loaded()) << error;
    graphic->Play("turn");
    EXPECT_FLOAT_EQ(graphic->Play("lift")->mixDuration, 0.25f);
}

TEST_F(SkeletonGraphicTest, ALoopAnimationPlaysOnItsTrackOnceAndAgainWhenShown) {
    auto& loop = graphic->GetObject().AddComponent<SkeletonLoopAnim>();
    loop.loopAnimation = "turn";
    loop.timeScale = 0.5f;
    EXPECT_TRUE(loop.PlayAnim("lift"));
    EXPECT_FALSE(loop.PlayAnim("lift"));  // already playing
    const TrackEntry* entry = graphic->State().Current(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name(), "lift");
    EXPECT_TRUE(entry->loop);
    EXPECT_EQ(entry->timeScale, 0.5f);

    // A name the skeleton lacks is reported and answered as handled; what played goes on.
    EXPECT_TRUE(loop.PlayAnim("wave"));
    EXPECT_TRUE(Logged("!Not found animation wave"));
    EXPECT_EQ(loop.PlayingNow(), "lift");
    EXPECT_EQ(graphic->State().Current(2)->Name(), "lift");
    // A track that takes nothing leaves nothing marked as playing.
    loop.loopTrack = -1;
    EXPECT_TRUE(loop.PlayAnim("turn"));
    EXPECT_EQ(loop.PlayingNow(), "");
    loop.loopTrack = 2;

    loop.SetEnabled(false);
    loop.SetEnabled(true);
    EXPECT_EQ(loop.PlayingNow(), "turn");
    EXPECT_EQ(graphic->State().Current(2)->Name(), "turn");
}

// Two avatars of one skeleton whose skins draw from a red and a blue page, read from the content: "alt" moves the
// picture to the blue page, "layered" adds two more on top so that the pages go red, blue, red.
class SkeletonPagesTest : public SkeletonGraphicTest {
protected:
    void SetUp() override {
        SkeletonGraphicTest::SetUp();
        graphic->SetEnabled(false);  // its pages are not in the content
        const std::filesystem::path folder = host.Root() / "content" / "avatars";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "hero.json") << R"({"atlas": "hero_Atlas",
            "pages": [{"name": "red", "width": 4, "height": 4}, {"name": "blue", "width": 4, "height": 4}],
            "bones": [{"name": "root"}],
            "slots": [{"name": "s", "bone": "root", "attachment": "pic"}, {"name": "t", "bone": "root", "attachment": "pic"},
                      {"name": "u", "bone": "root", "attachment": "pic"}],
            "skins": [{"name": "default", "attachments": {"s": {"pic": {"page": "red", "region": [0, 0, 4, 4]}}}},
                      {"name": "alt", "attachments": {"s": {"pic": {"page": "blue", "region": [0, 0, 4, 4]}}}},
                      {"name": "layered", "attachments": {
                        "t": {"pic": {"page": "blue", "region": [0, 0, 4, 4], "width": 2, "height": 2}},
                        "u": {"pic": {"page": "red", "region": [0, 0, 4, 4], "width": 1, "height": 1}}}}]})";
        const auto solid = [](std::uint8_t r, std::uint8_t b) {
            std::vector<std::uint8_t> pixels;
            for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {r, 0, b, 255});
            return render::Image{{4, 4}, pixels};
        };
        ASSERT_TRUE(render::SavePng(solid(255, 0), folder / "red.png"));
        ASSERT_TRUE(render::SavePng(solid(0, 255), folder / "blue.png"));
        assets.Mount(std::make_shared<FolderSource>("content", host.Root() / "content"));
        for (SkeletonGraphic*& avatar : avatars) {
            Object& hero = Place(MakeCanvas("Stage"), "Hero", {360, 640, 0, 0});
            hero.GetTransform().SetLocalScale(100);
            avatar = &hero.AddComponent<SkeletonGraphic>();
            ASSERT_TRUE(avatar->Load("avatars/hero"));
        }
        avatars[1]->SetEnabled(false);
    }
    render::Image Draw() {
        auto frame = ui.DrawNow(true);
        EXPECT_TRUE(frame);
        return frame ? std::move(*frame) : render::Image{};
    }
    static std::vector<std::string> Names(std::vector<Material*>* materials) {
        std::vector<std::string> names;
        for (const Material* material : materials != nullptr ? *materials : std::vector<Material*>{}) {
            names.push_back(material->Name());
        }
        return names;
    }

    std::array<SkeletonGraphic*, 2> avatars{};
};

TEST_F(SkeletonPagesTest, AvatarsSharePagesAndHoldOnlyThoseTheirSkinsUse) {
    avatars[1]->SetEnabled(true);
    PageCache& cache = PageCache::Shared();
    const int loads = cache.Loads();
    Draw();
    EXPECT_EQ(cache.Loads(), loads + 1);  // one page for both
    EXPECT_EQ(avatars[0]->HeldPages(), 1u);

    avatars[0]->SetSkins({"alt"});
    avatars[1]->SetSkins({"alt"});
    Draw();
    EXPECT_EQ(cache.Loads(), loads + 2);
    EXPECT_EQ(avatars[0]->HeldPages(), 1u);
    EXPECT_EQ(cache.LivePages(), 1);  // the first page, let go by both, is freed

    avatars[0]->SetSkins({});
    Draw();
    EXPECT_EQ(cache.Loads(), loads + 3);  // read again from the content
}

TEST_F(SkeletonPagesTest, OneMaterialPerPageInUseAndASubmeshWherePagesChange) {
    SkeletonGraphic& hero = *avatars[0];
    int rebuilds = 0;
    hero.onMeshAndMaterialsUpdated.Subscribe([&rebuilds](SkeletonGraphic&) { ++rebuilds; });
    hero.UpdateMesh();
    EXPECT_EQ(Names(hero.ZD_GetMaterials()), std::vector<std::string>{"hero_red (Instance)"});
    hero.UpdateMesh();
    EXPECT_EQ(rebuilds, 1) << "an unchanged pose is not rebuilt";

    hero.SetSkins({"layered"});
    hero.UpdateMesh();
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(Names(hero.ZD_GetMaterials()), (std::vector<std::string>{"hero_red (Instance)", "hero_blue (Instance)"}));
    ASSERT_EQ(hero.CanvasRenderers().size(), 3u);
    for (const CanvasRenderer& submesh : hero.CanvasRenderers()) {
        EXPECT_EQ(submesh.QuadCount(), 1);
        EXPECT_EQ(submesh.materialCount, 1);
        EXPECT_EQ(submesh.GetMaterial(), &hero.BaseMaterial());
    }
    EXPECT_EQ(hero.CanvasRenderers()[0].Texture(), hero.CanvasRenderers()[2].Texture());
    EXPECT_NE(hero.CanvasRenderers()[0].Texture(), hero.CanvasRenderers()[1].Texture());

    EXPECT_FALSE(hero.Load("avatars/nobody"));
    Draw();
    EXPECT_EQ(hero.ZD_GetMaterials(), nullptr) << "nothing drawn";
    EXPECT_EQ(hero.HeldPages(), 0u);
}

TEST_F(SkeletonPagesTest, AnotherSkeletonLoadedInPlaceDrawsItsOwnPagesUnderItsOwnNames) {
    // Every skeleton names its pages alike: a "red" page of another atlas, in another folder, drawn green.
    const std::filesystem::path folder = host.Root() / "more" / "cast";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "villain.json") << R"({"atlas": "villain_Atlas",
        "pages": [{"name": "red", "width": 4, "height": 4}],
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "pic"}],
        "skins": [{"name": "default", "attachments": {"s": {"pic": {"page": "red", "region": [0, 0, 4, 4]}}}}]})";
    std::vector<std::uint8_t> green;
    for (int i = 0; i < 16; ++i) green.insert(green.end(), {0, 255, 0, 255});
    ASSERT_TRUE(render::SavePng(render::Image{{4, 4}, green}, folder / "red.png"));
    assets.Mount(std::make_shared<FolderSource>("more", host.Root() / "more"));

    SkeletonGraphic& hero = *avatars[0];
    EXPECT_EQ(GpuUiTest::At(Draw(), 360, 640), (Rgba{255, 0, 0, 255}));
    ASSERT_TRUE(hero.Load("cast/villain"));
    const render::Image frame = Draw();
    EXPECT_EQ(Names(hero.ZD_GetMaterials()), std::vector<std::string>{"villain_red (Instance)"});
    EXPECT_EQ(GpuUiTest::At(frame, 360, 640), (Rgba{0, 255, 0, 255}));
}

TEST_F(SkeletonPagesTest, ATextureSetOnAMaterialIsDrawnInsteadOfItsPage) {
    SkeletonGraphic& hero = *avatars[0];
    const int loads = PageCache::Shared().Loads();
    const std::shared_ptr<render::Texture> white = gpu->renderer->White();
    hero.onMeshAndMaterialsUpdated.Subscribe([&white](SkeletonGraphic& skeleton) {
        for (Material* material : *skeleton.ZD_GetMaterials()) {
            material->SetMainTexture(white);
        }
    });
    const render::Image frame = Draw();
    EXPECT_EQ(GpuUiTest::At(frame, 360, 640), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(PageCache::Shared().Loads(), loads) << "the page itself is never read";
}

TEST_F(SkeletonPagesTest, WithoutACallbackItDrawsAsTheBaseCallbackDoes) {
    SkeletonGraphic& hero = *avatars[0];
    hero.SetSkins({"layered"});
    const render::Image plain = Draw();
    EXPECT_EQ(GpuUiTest::At(plain, 360, 640), (Rgba{255, 0, 0, 255}));  // the small red picture on top
    EXPECT_EQ(GpuUiTest::At(plain, 440, 640), (Rgba{0, 0, 255, 255}));  // the blue one below it
    EXPECT_EQ(GpuUiTest::At(plain, 540, 640), (Rgba{255, 0, 0, 255}));  // the large red one at the back

    hero.textureCallback = hero.GetObject().AddComponent<ISkeletonTextureCallback>();
    hero.Pose();
    const render::Image hooked = Draw();
    EXPECT_EQ(hooked.pixels, plain.pixels);
}

}  // namespace
}  // namespace engine::skeleton
