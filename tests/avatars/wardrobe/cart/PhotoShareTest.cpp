// The wardrobe's photo over the game's own cart template: a real 1080x1920 JPG of the avatar on its stand, one kept
// at a time, handed to the share sheet; and the pictures of the cart, its question, the share popup and the photo
// at two phone shapes, drawn from the built content into build/pictures/wardrobe for a person to judge.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatars/skeletal/AvatarMarovan.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/cart/PhotoShare.h"
#include "core/app/App.h"
#include "core/localisation/Language.h"
#include "core/popups/PopupInfo.h"
#include "core/profile/Game.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/library/LibraryData.h"
#include "home/share/PopupShare.h"
#include "sdk/Services.h"
#include "sdk/Share.h"
#include "tests/core/popups/PopupFixture.h"
#include "tests/engine/render/Offscreen.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// Loaded only by the picture tests, whose two books must both stand here under the ids that
// App::SetBook is given.
constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"books": {
    "sunvara_6": {"episodes": 5, "episodesTotal": 6}, "sunvara_4": {"episodes": 2, "episodesTotal": 2}}}}})";

// 2026-12-29 13:05:09 UTC.
constexpr std::int64_t AFTERNOON = 1'798'549'509;

// A plain avatar as the game's stand on their feet: a lagoon block 200x400 above the object's point.
constexpr std::string_view BLOCK = R"(<object name="Screen" anchor="stretch">
  <Canvas/>
  <object name="AvatarRoot" anchor="top" y="-300" width="10" height="10">
    <object name="Avatar" x="40" y="-20" width="0" height="0" scale="0.5">
      <object name="Body" y="200" width="200" height="400"><Image color="#12B5C9"/></object>
    </object>
  </object>
</object>)";

// The members are declared in the order they lean on each other: ui takes a reference to sprites
// and keeps pointers to the renderer and the fonts. C++ destroys members in reverse, so ui and
// sprites go first and gpu goes last.
class PhotoShareTest : public PopupTest {
protected:
    // The default phone is tiny, 72 by 128, which keeps each frame cheap. The photo's size comes
    // from PhotoShare::WIDTH and HEIGHT and not from the screen, so the small phone still has to
    // give a full-size JPG.
    explicit PhotoShareTest(engine::PixelSize phone = {72, 128})
        : gpu(engine::render::Offscreen::Open(phone)), phone(phone) {
        assets.Mount(std::make_shared<engine::FolderSource>("built", BUILT_CONTENT));
        std::string error;
        fonts = engine::render::FontLibrary::Load(engine::render::GameFonts(), error);
        ui.SetScreen({phone, {}});
        // The pointer aims into the fonts member, so fonts must be filled before this line and not
        // loaded again while ui uses it.
        ui.SetRenderer(gpu.renderer.get(), fonts ? &*fonts : nullptr);
        sprites.SetRenderer(gpu.renderer.get());
        // AFTERNOON counts seconds and the host clock counts milliseconds; PhotoNow divides by
        // 1000 to come back.
        host.SetNow(AFTERNOON * 1000);
        Manager();
        auto installed = std::make_unique<RecordingShare>();
        // The plain pointer is taken before the move, because afterwards the services own the
        // object and installed is null. It stays good for as long as that object is the installed
        // share.
        share = installed.get();
        sdk::GetServices().share = std::move(installed);
    }
    ~PhotoShareTest() override {
        // Everything that holds a picture of this test's renderer goes before it.
        for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
            for (const auto& held : scene->Roots()) {
                // A root's slot can be null, so it is tested before it is followed.
                if (held) engine::Destroy(*held);
            }
        }
        // The frame runs after the objects are destroyed and before the renderer is taken away, so
        // whatever they still do on their way out finds the renderer in place.
        Frames(1);
        // gpu is destroyed only after this body ends, so ui and sprites have to let go of its
        // renderer here.
        ui.SetRenderer(nullptr);
        sprites.SetRenderer(nullptr);
    }

    // The cart under the screen, its photo pointed at the avatar.
    PhotoShare& Cart(engine::Object& screen, engine::Object& avatar) {
        const auto cartTemplate = assets.LoadTemplate("Prefabs/Closet/Cart");
        // EXPECT and not ASSERT, because gtest's ASSERT returns without a value and this method
        // must return a reference.
        EXPECT_TRUE(cartTemplate);
        // cart is borrowed from the built screen: it dies with that screen, and the next call to
        // Cart points it at the new one.
        cart = cartTemplate->Instantiate(&screen).GetComponent<ClosetShop>();
        PhotoShare& photo = *cart->GetComponent<PhotoShare>();
        photo.subject = engine::Ref<engine::Object>(avatar);
        return photo;
    }
    engine::Object& Build(std::string_view text) {
        // The text is first written as a content file, so it is read the same way as the shipped
        // prefabs. The path given to LoadTemplate leaves off the .xml.
        AddContent("Prefabs/TestScreen.xml", text);
        return assets.LoadTemplate("Prefabs/TestScreen")->Instantiate();
    }

    fs::path PhotoNow() const {
        // The path is worked out from the clock as it stands at the call: milliseconds cut to
        // whole seconds, plus the offset to local time. It names a photo already taken only while
        // the clock has not moved on to another second, so keep the result before advancing the
        // host.
        return PhotoShare::PhotoPath(host.CacheFolder(), host.NowMilliseconds() / 1000 + host.UtcOffsetSeconds());
    }
    static engine::render::Image Load(const fs::path& path) {
        std::string error;
        std::optional<engine::render::Image> image = engine::render::LoadImage(path, error);
        EXPECT_TRUE(image) << path << ": " << error;
        // A failed load is recorded above and gives an empty image. Both callers assert the size
        // before they read a pixel, which stops them there.
        return image ? *image : engine::render::Image{};
    }
    static Rgb At(const engine::render::Image& image, int x, int y) {
        const auto pixel = image.At(x, y);
        // Keeps the first three channels, the ones the expected colours are written in.
        return {pixel[0], pixel[1], pixel[2]};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 24) {
        // Each channel is held to the tolerance by itself, since JPG is lossy and an exact match
        // can't be asked for. With 24, {255, 100, 140} is near {255, 79, 123}, the differences
        // being 0, 21 and 17; one channel 25 away is enough to fail.
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(a[c] - b[c]) > tolerance) return false;
        }
        return true;
    }

    engine::render::Offscreen gpu;
    engine::PixelSize phone;
    std::optional<engine::render::FontLibrary> fonts;
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    RecordingShare* share = nullptr;
    ClosetShop* cart = nullptr;
};

TEST_F(PhotoShareTest, ThePhotoIsAJpgOfTheAvatarOnItsStandAndOnlyTheNewestIsKept) {
    engine::Object& screen = Build(BLOCK);
    engine::Object& avatar = *screen.FindDeep("Avatar");
    PhotoShare& photo = Cart(screen, avatar);
    Frames(2);
    ASSERT_FALSE(photo.showOnRender->ActiveSelf()) << "the frame shows only in the photo";

    photo.TakePhoto();
    // The second call comes before a frame has run, while the first photo is still under way, and
    // must be dropped. The share below therefore holds one file and not two.
    photo.TakePhoto();
    Frames(1);
    EXPECT_TRUE(photo.showOnRender->ActiveSelf());
    // The wait is written in terms of PhotoShare::RENDERS, with two frames to spare, so it grows
    // if the photo is made to take more frames.
    Frames(PhotoShare::RENDERS + 2);
    // Kept now, because after the clock moves on PhotoNow names another file, and the end of the
    // test still needs this one.
    const fs::path first = PhotoNow();
    ASSERT_EQ(share->files, std::vector<fs::path>{first}) << "one photo for two taps";
    EXPECT_EQ(preferences.GetString(PhotoShare::LAST_PHOTO_KEY), first.string());
    EXPECT_TRUE(Logged("Screenshot taken at " + host.CacheFolder().string()));
    EXPECT_FALSE(photo.showOnRender->ActiveSelf());

    // The avatar, 400 units tall at 1.6 times, stands on the stand 264 pixels above the foot of the photo, the
    // frame's coral band under it; and it went back to its screen just as it was.
    const engine::render::Image picture = Load(first);
    ASSERT_EQ(picture.size, (engine::PixelSize{PhotoShare::WIDTH, PhotoShare::HEIGHT}));
    // y counts down from the top. The stand is at 1920 - 264 = 1656 and the avatar is 400 * 1.6 =
    // 640 tall, so it covers 1016 to 1656: its middle is 1336, 1036 is just inside the head and
    // 976 is 40 pixels above it. It is 200 * 1.6 = 320 wide around x 540, from 380 to 700, so x
    // 200 lies beside it.
    const struct {
        int x, y;
        Rgb expected;
        bool same;
        const char* what;
    } cases[] = {
        {540, 1920 - 264 - 320, {18, 181, 201}, true, "the avatar's middle"},
        {540, 1920 - 264 - 620, {18, 181, 201}, true, "near its head"},
        {540, 1920 - 264 - 680, {18, 181, 201}, false, "above its head"},
        {540, 1900, {255, 79, 123}, true, "the frame's band"},
        {200, 700, {18, 181, 201}, false, "the room beside it"},
    };
    for (const auto& c : cases) {
        // Where same is false the pixel must not be the avatar's colour, so an avatar drawn too
        // large or out of place fails too.
        EXPECT_EQ(Near(At(picture, c.x, c.y), c.expected), c.same) << c.what;
    }
    EXPECT_EQ(avatar.Parent(), screen.FindDeep("AvatarRoot"));
    // The position and the scale are those written in BLOCK. Neither is a default, so a photo that
    // put back zero and one instead of the old values would be caught.
    EXPECT_EQ(avatar.GetTransform().AnchoredPosition(), (engine::Vec2{40, -20}));
    EXPECT_FLOAT_EQ(avatar.GetTransform().LocalScale().x, 0.5f);

    // One hour in milliseconds. The name changes with the time, so the second photo gets a file of
    // its own; under the same name, the two checks on existence below would contradict each other.
    host.Advance(3'600'000);
    photo.TakePhoto();
    Frames(PhotoShare::RENDERS + 2);
    EXPECT_FALSE(fs::exists(first)) << "the last photo goes";
    EXPECT_TRUE(fs::exists(PhotoNow()));
    // The recorder keeps the paths it was given, so the first still counts after its file is gone.
    EXPECT_EQ(share->files.size(), 2U);
}

TEST_F(PhotoShareTest, ThePhotoIsNamedOnTheTwelveHourClock) {
    const fs::path folder = "/cache";
    // 13:05:09 is written 01, and twelve hours earlier, 01:05:09, gives the very same name, for
    // the name has no mark of morning or afternoon. Thirteen hours and five minutes earlier it is
    // 00:00:09, and midnight's hour is written 12 and not 00.
    const struct {
        std::int64_t seconds;
        const char* name;
    } cases[] = {
        {AFTERNOON, "Sunvara2-20261229-010509.jpg"},
        {AFTERNOON - 12 * 3600, "Sunvara2-20261229-010509.jpg"},
        {AFTERNOON - 13 * 3600 - 5 * 60, "Sunvara2-20261229-120009.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoShare::PhotoPath(folder, c.seconds), folder / c.name) << c.seconds;
    }
}

TEST_F(PhotoShareTest, APhotoThatCannotBeTakenSaysSoAndSharesNothing) {
    engine::Object& screen = Build(BLOCK);
    PhotoShare& photo = Cart(screen, *screen.FindDeep("Avatar"));
    // Taking the renderer from ui is what makes the photo fail; the screen and the cart are built
    // as for a good one.
    ui.SetRenderer(nullptr);
    photo.TakePhoto();
    // Far more frames than the photo itself takes, so that the error popup has time to come to the
    // front.
    Frames(PhotoShare::RENDERS + 60);
    // The cast gives null both for no popup and for one of another kind, so the assert below
    // covers the two cases.
    auto* error = dynamic_cast<PopupInfo*>(Manager().FrontPopup());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->body->GetText(), App::T(std::string(PhotoShare::ERROR_BODY)));
    EXPECT_TRUE(Logged("Unable to take Photo:"));
    EXPECT_TRUE(share->files.empty());
    EXPECT_FALSE(photo.IsTakingPhoto());
    // The key is left unwritten, so a failed photo never names a file that does not exist.
    EXPECT_FALSE(preferences.HasKey(PhotoShare::LAST_PHOTO_KEY));
}

// The pictures, for the players of two books, on both phone shapes: the cart with a bill, its question, the share
// popup and the photo itself.
class WardrobePicturesTest : public PhotoShareTest, public ::testing::WithParamInterface<engine::PixelSize> {
protected:
    // gtest sets the parameter before it builds the fixture, so GetParam can already be read here
    // to choose the phone that the base opens.
    WardrobePicturesTest() : PhotoShareTest(GetParam()) {
        for (const char* book : {"sunvara_4", "sunvara_6"}) {
            assets.Mount(std::make_shared<engine::FolderSource>(book, fs::path(STAGED_PACKAGES) / "game" / book));
        }
        catalogue.Load(CATALOGUE);
        // The Language component is handed to the app's state before LoadLanguage is called, as
        // that call is given nothing to load into.
        App::State()._language = &root.AddComponent<Language>();
        App::LoadLanguage();
        // Neither SavePng's path nor fs::copy_file brings the folder with it, so it is made before
        // the first picture.
        fs::create_directories(Folder());
    }
    static fs::path Folder() { return fs::path(SHEETS_FOLDER) / "wardrobe"; }
    // Multiplied crosswise to stay in whole numbers: 720x1600 gives 14400 against 14400 and is
    // 9x20, while 720x1280 gives 11520 against 14400 and is 9x16. The result goes into the file
    // names, which keeps one shape from overwriting the other.
    std::string Shape() const { return phone.height * 9 >= phone.width * 20 ? "9x20" : "9x16"; }

    static std::vector<std::pair<ClosetSection, std::string>> PricedPieces(std::string_view book) {
        // The ids belong to each book's own wardrobe. At least one of the two must have a price
        // there, as the test expects a bill above zero.
        if (book == "sunvara_6") return {{ClosetSection::necklace, "2"}, {ClosetSection::eveningwear, "2"}};
        return {{ClosetSection::daywear, "3"}, {ClosetSection::hair, "4"}};
    }

    void Picture(const std::string& name) {
        const std::optional<engine::render::Image> frame = ui.DrawNow(true);
        // A failed ASSERT leaves only this helper; the test that called it goes on to its next
        // picture.
        ASSERT_TRUE(frame);
        EXPECT_TRUE(engine::render::SavePng(*frame, Folder() / (name + "-" + Shape() + ".png"))) << name;
    }
};

// A dressing room of the test's own: sand and a floor, the avatar in the upper two thirds, the cart over it.
constexpr std::string_view ROOM = R"(<object name="Screen" anchor="stretch">
  <Canvas match="0"/>
  <object name="Room" anchor="stretch"><Image color="@sand" gradient="vertical" gradientColor="@paper"/></object>
  <object name="Floor" anchor="stretch-bottom" height="560"><Image color="#FFE3C4"/></object>
  <object name="Stage" anchor="stretch-top" top="0" height="860">
    <object name="AvatarRoot" anchor="bottom" y="40" width="0" height="0" scale="0.8"/>
  </object>
  <object name="Grid" anchor="stretch-bottom" height="420"><Image color="@paper"/></object>
</object>)";

// Both books go through one fixture in turn. The share's list grows as they do, so back() is the
// photo of the book at hand, and each screen is destroyed before the next is built.
TEST_P(WardrobePicturesTest, TheCartTheQuestionTheShareAndThePhoto) {
    for (const char* book : {"sunvara_6", "sunvara_4"}) {
        SCOPED_TRACE(book);
        App::SetBook(book);
        engine::Object& screen = Build(ROOM);
        engine::Object& stand = *screen.FindDeep("AvatarRoot");
        AvatarMarovan* avatar = AvatarMarovan::InstancePrefab(book, "player", &stand, false);
        ASSERT_NE(avatar, nullptr);
        avatar->InitWithDress(book, "Player", AvatarDress::DAYWEAR);
        // The cart hangs under Stage, the top 860 units of the room, and not under the screen
        // itself as in the tests above.
        PhotoShare& photo = Cart(*screen.FindDeep("Stage"), avatar->GetObject());
        const std::string name = std::string(book) + "-";

        photo.TakePhoto();
        Frames(PhotoShare::RENDERS + 30);
        ASSERT_FALSE(share->files.empty());
        const engine::render::Image shot = Load(share->files.back());
        ASSERT_EQ(shot.size, (engine::PixelSize{PhotoShare::WIDTH, PhotoShare::HEIGHT}));
        // Not blank: the middle column of the room above the floor shows the avatar.
        int dressed = 0;
        // Steps down the column from 300 to 1390 and takes 110 samples, of which more than 40 must
        // show something.
        for (int y = 300; y < 1400; y += 10) {
            const Rgb pixel = At(shot, 540, y);
            // The whole or-expression is the condition: a sample near either of the two pale
            // colours adds nothing, and any other colour adds one.
            dressed += Near(pixel, {255, 255, 255}, 20) || Near(pixel, {255, 244, 232}, 20) ? 0 : 1;
        }
        EXPECT_GT(dressed, 40) << "the avatar fills the photo";
        // The photo has the same size on every phone, so one shape is enough to keep a copy. The
        // copy must be allowed to overwrite, because copy_file throws when an earlier run has left
        // its file there.
        if (Shape() == "9x16") {
            fs::copy_file(share->files.back(), Folder() / (name + "photo.jpg"), fs::copy_options::overwrite_existing);
        }

        // Two priced pieces of the book tried on.
        for (const auto& [section, item] : PricedPieces(book)) {
            cart->CartAdd(section, item);
        }
        Seconds(1);
        // A total of zero would make the next picture a cart without a bill.
        EXPECT_GT(cart->TotalPrice(), 0);
        Picture(name + "cart");
        cart->m_checkoutButton->onClick.Raise();
        Seconds(1);
        Picture(name + "cart-question");
        ASSERT_NE(Manager().FrontPopup(), nullptr);
        // Answers the question before its screen is destroyed, so it does not stay up over the
        // next book.
        Manager().FrontPopup()->OnPopupPanelButtonClick("no", nullptr);
        Seconds(1);
        engine::Destroy(screen);
        Frames(2);
    }

    // The loop ends on sunvara_4, so the book is chosen again for the popup. Its picture carries
    // no book in its name.
    App::SetBook("sunvara_6");
    PopupShare::Show(nullptr);
    Seconds(1);
    Picture("share-popup");
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, WardrobePicturesTest,
                         ::testing::Values(engine::PixelSize{720, 1280}, engine::PixelSize{720, 1600}));

}  // namespace
}  // namespace core::testing
