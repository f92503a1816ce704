/*
 * Writes small pictures and their JSON descriptions to a folder, mounts it as an asset source and
 * checks what SpriteLibrary makes of them. The fixture's own library has no renderer and serves
 * the tests of shapes, lookups and error reports. Tests of textures build a second library on an
 * offscreen renderer and step it with EndFrame, since that is when textures no longer in use are
 * let go. Several tests overwrite a picture with one of another size, so that the texture's size
 * tells which reading of the file it came from.
 */
#include <fstream>

#include "engine/render/Renderer.h"
#include "engine/scene/Template.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// function returns and a source can be mounted straight after.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// The picture is plain opaque white, four bytes to a pixel, because the tests compare sizes and
// never colours. A failed ASSERT_TRUE leaves only this helper, not the test that called it, and
// needs the function to return void.
void WritePicture(const std::filesystem::path& path, PixelSize size) {
    std::filesystem::create_directories(path.parent_path());
    render::Image image{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size.width * size.height) * 4, 255)};
    ASSERT_TRUE(render::SavePng(image, path));
}

// Content as the content build writes it: a standalone button with its slicing, and an atlas of two icons.
class SpriteLibraryTest : public UiTest {
protected:
    void SetUp() override {
        const std::filesystem::path root = host.Root() / "content";
        // At 2 pixels per unit, these 40x20 pixels are 20x10 units on a canvas.
        WritePicture(root / "ui/button.png", {40, 20});
        WriteText(root / "ui/button.sprite.json", R"({"border":[8,4,8,4],"pivot":[0.5,0],"pixelsPerUnit":2})");
        WritePicture(root / "icons/atlas-0.png", {64, 32});
        // Both icons lie on one 64x32 page, the gem in its left half and the ticket in a quarter
        // of it. Only the ticket has a border, and neither gives a number of pixels per unit.
        WriteText(root / "icons/atlas.json", R"({"pages":["atlas-0.png"],"sprites":{
            "gem":{"page":0,"rect":[0,0,32,32],"pivot":[0.5,0.5]},
            "ticket":{"page":0,"rect":[32,16,32,16],"border":[4,4,4,4]}}})");
        // Broken files a package might bring: they must cost their sprites, not the game.
        WriteText(root / "torn/atlas.json", R"({"pages":["atlas-0.png"],"sprites":{"a":{"page":-1,"rect":[0,0,4,4]},
            "b":"square","c":{"rect":[0,0,"4",4]}}})");
        // This text breaks off, so the whole file fails to parse. The torn atlas above parses, and
        // there each entry has a fault of its own: a negative page, a string in place of an
        // object, a string among the numbers of a rectangle.
        WriteText(root / "garbled/atlas.json", "{\"pages\": [");
        assets.Mount(std::make_shared<FolderSource>("content", root));
    }
};

TEST_F(SpriteLibraryTest, ReadsStandaloneAndAtlasSpritesWithTheirShapes) {
    // The file is ui/button.png, so this also shows that the case of a path does not matter.
    const SpritePtr button = sprites.Get("UI/Button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->size, (Vec2{40, 20}));
    EXPECT_EQ(button->UnitSize(), (Vec2{20, 10}));
    EXPECT_EQ(button->border, (Insets{8, 4, 8, 4}));
    EXPECT_EQ(button->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(button->uv, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(sprites.Get("ui/button"), button);  // one sprite while it is held

    const SpritePtr ticket = sprites.Get("icons/ticket");
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->size, (Vec2{32, 16}));
    // The rectangle over the page's size: 32 / 64 and 16 / 32 for the corner, and the same again
    // for width and height.
    EXPECT_EQ(ticket->uv, (Rect{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(ticket->HasBorder());
    EXPECT_FALSE(sprites.Get("icons/gem")->HasBorder());
    EXPECT_FALSE(ticket->texture);  // no renderer, no texture

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sprites.Get("icons/crown"));
    EXPECT_FALSE(sprites.Get("icons/crown"));
    EXPECT_FALSE(sprites.Get("../outside"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("icons/crown"), std::string::npos);
    // The first and the last place of the path are the same, so it stands in the log once although
    // it was asked for twice.
    EXPECT_EQ(log.find("icons/crown"), log.rfind("icons/crown")) << log;

    ::testing::internal::CaptureStderr();
    for (const char* broken : {"torn/a", "torn/b", "torn/c", "garbled/a"}) {
        EXPECT_FALSE(sprites.Find(broken)) << broken;
    }
    const std::string reasons = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reasons.find("garbled/atlas.json is not a JSON object"), std::string::npos) << reasons;
    EXPECT_NE(reasons.find("the sprite a has no usable page"), std::string::npos) << reasons;
}

// A downloaded package mounts after the game first asked for its pictures; they are found from then on.
TEST_F(SpriteLibraryTest, AnAtlasMountedLaterIsFoundAndOneReplacedIsReadAgain) {
    // This miss comes before the package exists. It must not be remembered, or the lookup after
    // mounting would fail too.
    EXPECT_FALSE(sprites.Find("covers/tile2"));
    const std::filesystem::path package = host.Root() / "package";
    WritePicture(package / "covers/atlas-0.png", {64, 32});
    WriteText(package / "covers/atlas.json", R"({"pages":["atlas-0.png"],"sprites":{"tile2":{"rect":[0,0,16,24]},
        "gem":{"rect":[0,0,8,8]}}})");
    WritePicture(package / "icons/atlas-0.png", {64, 32});
    // The fixture's content has an atlas for this folder as well, but without a crown, so finding
    // one proves that the package's atlas was read.
    WriteText(package / "icons/atlas.json", R"({"pages":["atlas-0.png"],"sprites":{"crown":{"rect":[0,0,8,8]}}})");
    assets.Mount(std::make_shared<FolderSource>("package", package));
    const SpritePtr cover = sprites.Find("covers/tile2");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->size, (Vec2{16, 24}));
    EXPECT_TRUE(sprites.Find("icons/crown")) << "the package's atlas of a folder the game had read before";
}

TEST_F(SpriteLibraryTest, TemplatesNameSpritesByPathAndReportMissingOnes) {
    std::vector<std::string> errors;
    const auto parsed = Template::Parse(R"(<object name="Card">
  <Image sprite="ui/button" type="sliced" color="#FF4F7B"/>
  <object name="Icon"><Image sprite="icons/none_such"/></object>
</object>)",
                                        "card.xml", nullptr, errors);
    // A missing picture is no parse error. It comes to light when the template is instantiated, so
    // stderr is captured only from there on.
    ASSERT_TRUE(errors.empty());
    ::testing::internal::CaptureStderr();
    Object& card = parsed->Instantiate();
    const std::string log = ::testing::internal::GetCapturedStderr();
    const Image* image = card.GetComponent<Image>();
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->path, "ui/button");
    EXPECT_EQ(image->Type(), ImageType::Sliced);
    EXPECT_EQ(image->PreferredSize(0), (Vec2{20, 10}));
    // The icon's Image stands on the third line of the template text.
    EXPECT_NE(log.find("card.xml:3"), std::string::npos) << log;
    EXPECT_NE(log.find("icons/none_such"), std::string::npos) << log;
}

TEST_F(SpriteLibraryTest, TexturesAreSharedByTheirSpritesAndFreedWithTheLast) {
    const render::Offscreen gpu = render::Offscreen::Open();
    ASSERT_TRUE(gpu.renderer);
    // The library keeps a plain pointer to the renderer. Declared after gpu, it is destroyed
    // first.
    SpriteLibrary drawn(assets, gpu.renderer.get());
    // Counts are compared with this one, so textures the renderer may hold for itself do not
    // matter.
    const int before = gpu.renderer->LiveTextures();
    SpritePtr gem = drawn.Get("icons/gem");
    SpritePtr ticket = drawn.Get("icons/ticket");
    ASSERT_TRUE(gem && ticket && gem->texture);
    EXPECT_EQ(gem->texture, ticket->texture);
    EXPECT_EQ(gem->texture->Size(), (PixelSize{64, 32}));
    EXPECT_EQ(gpu.renderer->LiveTextures(), before + 1);
    gem.reset();
    ticket.reset();
    EXPECT_EQ(gpu.renderer->LiveTextures(), before + 1) << "a page let go of stays until the frame ends";
    // A plain pointer, so that the test does not keep the page alive: the sprite is gone at the
    // end of this statement, and only the library can still hold the texture.
    const render::Texture* page = drawn.Get("icons/gem")->texture.get();
    EXPECT_EQ(drawn.Get("icons/ticket")->texture.get(), page)
        << "taken up again in the same frame, it is not read again";
    // No sprite holds the page now, so the end of the frame frees it and the count falls back to
    // where it began.
    drawn.EndFrame();
    EXPECT_EQ(gpu.renderer->LiveTextures(), before);
    // Asked again, it loads again.
    EXPECT_TRUE(drawn.Get("icons/gem")->texture);
}

TEST_F(SpriteLibraryTest, PicturesReadAheadAreTheOnesShownOnceAndWithTheirTextures) {
    const render::Offscreen gpu = render::Offscreen::Open();
    ASSERT_TRUE(gpu.renderer);
    SpriteLibrary drawn(assets, gpu.renderer.get());
    std::vector<std::string> errors;
    const auto scenery = Template::Parse(R"(<object name="Scene">
  <object name="Far"><Image sprite="ui/button"/></object>
  <object name="Near"><object name="Prop"><Image sprite="icons/gem"/></object></object>
  <object name="Gone"><Image sprite="icons/none_such"/></object>
  <object name="Bare"><Image sprite="none"/></object>
</object>)",
                                         "scene.xml", nullptr, errors);
    ASSERT_TRUE(errors.empty());
    ::testing::internal::CaptureStderr();
    // Walks the whole template, nested objects included. The missing picture and the name none
    // must both pass without a word.
    drawn.Prefetch(*scenery);
    drawn.Prefetch("../outside");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "reading ahead tells nothing of what is missing";

    // Changed on disk after being read ahead: the frame shows what was read, without reading again.
    const std::filesystem::path root = host.Root() / "content";
    // The new sizes differ from the old ones, so a second reading of either file would show in the
    // checks below.
    WritePicture(root / "ui/button.png", {4, 2});
    WritePicture(root / "icons/atlas-0.png", {8, 4});
    SpritePtr button = drawn.Get("ui/button");
    SpritePtr gem = drawn.Get("icons/gem");
    ASSERT_TRUE(button && gem && button->texture && gem->texture);
    EXPECT_EQ(button->texture->Size(), (PixelSize{40, 20}));
    EXPECT_EQ(button->size, (Vec2{40, 20}));
    EXPECT_EQ(gem->texture->Size(), (PixelSize{64, 32}));
    EXPECT_EQ(gem->uv, (Rect{0, 0, 0.5f, 1}));

    // What was read ahead is taken once: let go of and asked for again, a picture is read as it is now.
    button.reset();
    gem.reset();
    // Letting go of the sprites is not enough: until the frame ends their textures could be taken
    // up again, and the old sizes would come back.
    drawn.EndFrame();
    EXPECT_EQ(drawn.Get("ui/button")->texture->Size(), (PixelSize{4, 2}));
    EXPECT_EQ(drawn.Get("icons/gem")->texture->Size(), (PixelSize{8, 4}));

    // Read ahead and never asked for in time, a picture is let go of: asked for later, it is read as it is then.
    drawn.EndFrame();
    drawn.Prefetch(*scenery);
    // Replaced after the prefetch: 8x4 below would mean the picture read ahead was still kept,
    // 16x8 that the file was read anew.
    WritePicture(root / "icons/atlas-0.png", {16, 8});
    // The comparison includes the limit, so one frame more than READ_AHEAD_FRAMES ends before the
    // picture is asked for.
    for (int frame = 0; frame <= SpriteLibrary::READ_AHEAD_FRAMES; ++frame) {
        drawn.EndFrame();
    }
    EXPECT_EQ(drawn.Get("icons/gem")->texture->Size(), (PixelSize{16, 8}));
}

// The button's file has 2 pixels per unit. A screen that shows fewer than half of them gets the picture halved,
// again while that holds, whether it was read ahead or not; the sprite keeps its file's size. An atlas page is
// halved as its coarsest sprite allows (the icons have 1 pixel per unit), and its sprites keep their places.
TEST_F(SpriteLibraryTest, APictureMadeForALargerScreenIsUploadedAtWhatTheScreenShows) {
    const render::Offscreen gpu = render::Offscreen::Open();
    ASSERT_TRUE(gpu.renderer);
    const struct {
        // With 0 nothing is halved. At 0.5 the button goes from 2 to 1 and, as 1 is still twice
        // 0.5, on to 0.5 pixels per unit: 40x20, 20x10, 10x5. At 0.3 it stops there too, because
        // 0.5 is less than twice 0.3. Exactly twice is enough, as the row for 1 shows.
        float screenPixelsPerUnit;
        PixelSize uploaded;
        PixelSize page;
    } cases[] = {{0, {40, 20}, {64, 32}},     {1.5f, {40, 20}, {64, 32}}, {1, {20, 10}, {64, 32}},
                 {0.75f, {20, 10}, {64, 32}}, {0.5f, {10, 5}, {32, 16}},  {0.3f, {10, 5}, {32, 16}}};
    for (const auto& screen : cases) {
        for (const bool readAhead : {false, true}) {
            // A new library for each combination, so that no texture uploaded for another screen
            // can be handed out again.
            SpriteLibrary drawn(assets, gpu.renderer.get());
            // Set before anything is read, so that it holds for the pictures read ahead as well.
            drawn.SetScreenPixelsPerUnit(screen.screenPixelsPerUnit);
            if (readAhead) {
                drawn.Prefetch("ui/button");
                drawn.Prefetch("icons/gem");
            }
            const SpritePtr button = drawn.Get("ui/button");
            const SpritePtr gem = drawn.Get("icons/gem");
            ASSERT_TRUE(button && button->texture && gem && gem->texture);
            EXPECT_EQ(button->texture->Size(), screen.uploaded)
                << screen.screenPixelsPerUnit << (readAhead ? " read ahead" : "");
            EXPECT_EQ(button->size, (Vec2{40, 20}));
            EXPECT_EQ(button->UnitSize(), (Vec2{20, 10}));
            EXPECT_EQ(drawn.Get("ui/button")->size, (Vec2{40, 20})) << "held, it keeps its file's size";
            EXPECT_EQ(gem->texture->Size(), screen.page);
            EXPECT_EQ(gem->size, (Vec2{32, 32}));
            // Texture coordinates are fractions of the page, so the gem keeps its left half at
            // either page size.
            EXPECT_EQ(gem->uv, (Rect{0, 0, 0.5f, 1}));
        }
    }
}

TEST_F(SpriteLibraryTest, APictureReadAheadThatCannotBeReadIsReportedWhenItIsWanted) {
    WriteText(host.Root() / "more" / "ui/torn.png", "not a picture");
    assets.Mount(std::make_shared<FolderSource>("more", host.Root() / "more"));
    // Called before the capture starts, so the message checked below can only come from Get.
    sprites.Prefetch("ui/torn");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sprites.Get("ui/torn"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("The picture ui/torn cannot be read"), std::string::npos) << log;
}

}  // namespace
}  // namespace engine::ui::testing
