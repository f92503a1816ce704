#include <fstream>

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

// The fixture drawn ten times its size at the middle of a 72x128 hidden window, one pixel to ten canvas units:
// the body is a white square about the origin, the red arm a smaller one a hundred units to the right.
class SkeletonGraphicTest : public ui::testing::GpuUiTest {
protected:
    void SetUp() override {
        GpuUiTest::SetUp();
        Object& avatar = Place(MakeCanvas("Canvas"), "Avatar", {360, 640, 0, 0});
        avatar.GetTransform().SetLocalScale(10);
        graphic = &avatar.AddComponent<SkeletonGraphic>();
        // The fixture's page is not among the assets: every picture draws from the white texture.
        graphic->chooseTexture = [this](const Attachment&, std::shared_ptr<render::Texture>) {
            return gpu->renderer->White();
        };
        graphic->SetData(FixtureData(), "avatars");
    }
    // The pixel at a canvas point of a frame drawn now.
    Rgba At(float x, float y) {
        const auto frame = ui.DrawNow(true);
        return frame ? GpuUiTest::At(*frame, x, y) : Rgba{};
    }

    SkeletonGraphic* graphic = nullptr;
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

TEST_F(SkeletonGraphicTest, ALoopAnimationPlaysOnItsTrackOnceAndAgainWhenShown) {
    SkeletonLoopAnim& loop = graphic->GetObject().AddComponent<SkeletonLoopAnim>();
    loop.loopAnimation = "turn";
    loop.timeScale = 0.5f;
    EXPECT_TRUE(loop.PlayAnim("lift"));
    EXPECT_FALSE(loop.PlayAnim("lift"));  // already playing
    const TrackEntry* entry = graphic->State().Current(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Name(), "lift");
    EXPECT_TRUE(entry->loop);
    EXPECT_EQ(entry->timeScale, 0.5f);

    EXPECT_FALSE(loop.PlayAnim("wave"));
    EXPECT_EQ(loop.PlayingNow(), "");
    EXPECT_EQ(graphic->State().Current(2)->Name(), "lift");

    loop.SetEnabled(false);
    loop.SetEnabled(true);
    EXPECT_EQ(loop.PlayingNow(), "turn");
    EXPECT_EQ(graphic->State().Current(2)->Name(), "turn");
}

// Two avatars of one skeleton whose skins draw from different pages, read from the content.
class SkeletonPagesTest : public SkeletonGraphicTest {
protected:
    void SetUp() override {
        SkeletonGraphicTest::SetUp();
        graphic->SetEnabled(false);  // its pages are not in the content
        const std::filesystem::path folder = host.Root() / "content" / "avatars";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "hero.json") << R"({
            "pages": [{"name": "hero_a", "width": 4, "height": 4}, {"name": "hero_b", "width": 4, "height": 4}],
            "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "pic"}],
            "skins": [{"name": "default", "attachments": {"s": {"pic": {"page": "hero_a", "region": [0, 0, 4, 4]}}}},
                      {"name": "alt", "attachments": {"s": {"pic": {"page": "hero_b", "region": [0, 0, 4, 4]}}}}]})";
        for (const char* page : {"hero_a.png", "hero_b.png"}) {
            ASSERT_TRUE(render::SavePng({{4, 4}, std::vector<std::uint8_t>(64, 255)}, folder / page));
        }
        assets.Mount(std::make_shared<FolderSource>("content", host.Root() / "content"));
        for (SkeletonGraphic*& avatar : avatars) {
            avatar = &Place(MakeCanvas("Stage"), "Hero", {100, 100, 0, 0}).AddComponent<SkeletonGraphic>();
            ASSERT_TRUE(avatar->Load("avatars/hero"));
        }
    }
    void Draw() { ASSERT_TRUE(ui.DrawNow(true)); }

    std::array<SkeletonGraphic*, 2> avatars{};
};

TEST_F(SkeletonPagesTest, AvatarsSharePagesAndHoldOnlyThoseTheirSkinsUse) {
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

TEST_F(SkeletonPagesTest, AMissingFileShowsNothing) {
    EXPECT_FALSE(avatars[0]->Load("avatars/nobody"));
    EXPECT_FALSE(avatars[0]->Loaded());
    Draw();
    EXPECT_EQ(avatars[0]->HeldPages(), 0u);
}

}  // namespace
}  // namespace engine::skeleton
