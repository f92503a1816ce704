/*
 * Runs the avatar capture end to end against templates built in code and reads back the PNG files
 * it saves. The fixture mounts a capture template and three avatars, hooks an offscreen renderer
 * into the UI system, and counts completions through the callback given to App::CreateScreenshots.
 * A test then starts a capture, steps frames, and checks the files, the log and that counter. The
 * fourth name on the list, ghost, has no template, and broken throws while dressing, so rosa and
 * dario show that the run carries on past a failure. Expected colours come from the templates' own
 * hex values, so the two must change together.
 */
#include <fstream>
#include <stdexcept>

#include "avatars/pictures/CaptureAvatarScreen.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "core/app/App.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "tests/core/CoreFixture.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr Rgba TRANSPARENT{0, 0, 0, 0};
// The same colours as in the templates: #FF4F7B is 255, 79, 123 and #12B5C9 is 18, 181, 201.
constexpr Rgba CORAL{255, 79, 123, 255};
constexpr Rgba LAGOON{18, 181, 201, 255};

// The capture as a book lays it out, one canvas unit to one pixel: a lagoon backdrop filling the kept square, and a
// character 200x400 units whose portrait shows it whole and whose map picture shows it at half size.
constexpr std::string_view CAPTURE = R"(<object name="CaptureAvatarScreens">
  <Camera enabled="false"/>
  <CaptureAvatarScreen _canvasParent="#Portrait" _navigationParent="#Map" _navigationBackground="#Backdrop"
                       _avatarNames="broken rosa ghost dario" _picData.position="0 0" _picData.scale="1 1"
                       _navData.position="0 0" _navData.scale="0.5 0.5"/>
  <object name="Pictures">
    <Canvas camera="#CaptureAvatarScreens" scaleWithScreen="false"/>
    <object name="Backdrop" width="512" height="512"><Image color="#12B5C9"/></object>
    <object name="Portrait" width="512" height="512"/>
    <object name="Map" width="512" height="512"/>
  </object>
</object>)";

// An avatar drawn by a plain picture in place of a skeleton; it fails to dress when told to.
class PlainAvatar : public AvatarMarovan {
public:
    using AvatarMarovan::SetExpression;
    // The base version is not called, so nothing looks for a skeleton; the avatar keeps the look
    // its template gave it.
    void InitWithDress(std::string_view, std::string_view, AvatarDress) override {
        if (fails) throw std::runtime_error("the avatar cannot dress");
    }
    bool SetExpression(AvatarExpresion) override { return true; }
    // The base binds first so that the inherited attributes still work; "fails" is then what
    // BROKEN sets to true.
    void Bind(engine::Fields& fields) override {
        AvatarMarovan::Bind(fields);
        fields.Add("fails", fails);
    }

protected:
    void Start() override {}

private:
    bool fails = false;
};
// Initialised before the tests run, so the templates can name TestPlainAvatar as a component.
const bool registered = engine::RegisterComponent<PlainAvatar>("TestPlainAvatar");

// An avatar whose first child is moved off its place, as the capture must put it back. The broken one is a
// lagoon block that fails to dress.
constexpr std::string_view AVATAR = R"(<object name="Avatar" width="200" height="400">
  <TestPlainAvatar/>
  <object name="Body" anchor="stretch" x="300" scale="3"><Image color="#FF4F7B"/></object>
</object>)";
// It fills the whole 512 square, so if it were left standing, the portrait's corner would read
// lagoon instead of transparent.
constexpr std::string_view BROKEN = R"(<object name="Broken" width="512" height="512">
  <TestPlainAvatar fails="true"/>
  <object name="Body" anchor="stretch"><Image color="#12B5C9"/></object>
</object>)";

// Dario is a skeletal avatar whose template presets its book and key, as the game's avatars do.
constexpr std::string_view DARIO = R"(<object name="Avatar_dario">
  <AvatarMarovan key="dario" bookKey="sunvara_6" multipleTextureSet="false"/>
  <object name="Skeleton"><SkeletonAnimation skeleton="Books/BooksData/sunvara_6/Avatars/Skeletons/dario/dario"/></object>
</object>)";
// The smallest skeleton that can be dressed and given a face: one bone, a "normal" and a "daywear"
// skin on the same slot, and still idle and happy expressions.
constexpr std::string_view DARIO_SKELETON = R"({"pages": [{"name": "p", "width": 4, "height": 4}],
  "bones": [{"name": "root"}], "slots": [{"name": "part", "bone": "root"}],
  "skins": [{"name": "normal", "attachments": {"part": {"body": {"page": "p", "region": [0, 0, 2, 2]}}}},
            {"name": "daywear", "attachments": {"part": {"day": {"page": "p", "region": [2, 2, 2, 2]}}}}],
  "animations": {"idle": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}},
                 "Expresiones/idle_EX": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}},
                 "Expresiones/happy_EX": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}}}})";

// Fixture with the book's content in place before a capture starts. The renderer is opened once
// and shared by the whole suite, while the UI, sprites and completion counter are new for each
// test. The screen is only 72x128, so pictures of 512x512 cannot have taken their size from it.
class CaptureAvatarScreenTest : public CoreTest {
protected:
    static void SetUpTestSuite() {
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open({72, 128}));
    }
    static void TearDownTestSuite() { gpu.reset(); }

    CaptureAvatarScreenTest() {
        App::SetBook("sunvara_6");
        AddContent("Books/BooksData/sunvara_6/Prefabs/CaptureAvatarScreens.xml", CAPTURE);
        AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_rosa.xml", AVATAR);
        AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_broken.xml", BROKEN);
        AddContent("Books/BooksData/sunvara_6/Avatars/Avatar_dario.xml", DARIO);
        AddContent("Books/BooksData/sunvara_6/Avatars/Skeletons/dario/dario.json", DARIO_SKELETON);
        ui.SetScreen({{72, 128}, {}});
        ui.SetRenderer(gpu->renderer.get());
        sprites.SetRenderer(gpu->renderer.get());
        world.SetSceneFiller([](engine::Scene&) { return true; });
    }
    // This body runs before the members are destroyed, so ui drops the renderer while the suite's
    // gpu still owns it.
    ~CaptureAvatarScreenTest() override { ui.SetRenderer(nullptr); }

    std::filesystem::path Picture(std::string_view name) const { return folder / (std::string(name) + ".png"); }

    // A file that does not load is recorded as a failure and gives an empty image, so callers must
    // check the size before reading pixels.
    engine::render::Image Load(std::string_view name) const {
        std::string error;
        std::optional<engine::render::Image> image = engine::render::LoadImage(Picture(name), error);
        EXPECT_TRUE(image) << name << ": " << error;
        return image ? *image : engine::render::Image{};
    }

    // Starts a capture, forced, and runs the frames it takes.
    void Capture(int frames = 20) {
        App::CreateScreenshots("sunvara_6", true, [this] { ++completions; });
        Frames(frames);
    }

    // Looks in the kept scene as well as the active one, since the capture has to outlive a scene
    // load; emptied root references are skipped.
    engine::Object* FindRoot(std::string_view name) const {
        for (const engine::Scene* scene : {&world.ActiveScene(), &world.KeptScene()}) {
            for (const auto& root : scene->Roots()) {
                if (root && root->Name() == name) return root.Get();
            }
        }
        return nullptr;
    }

    // Allows 2 steps per channel for rounding in drawing: a red of 18 passes from 16 to 20.
    static void ExpectNear(Rgba actual, Rgba expected, const std::string& what) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual[c], expected[c], 2) << what << ", channel " << c;
        }
    }

    static inline std::unique_ptr<engine::render::Offscreen> gpu;
    // Declared before ui, which is constructed from it and so must also be destroyed first.
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    std::filesystem::path folder = host.DataFolder() / "Books/BooksData/sunvara_6/SnapshotsHD";
    int completions = 0;
};

TEST_F(CaptureAvatarScreenTest, SavesBothPicturesOfEachCharacterAcrossASceneLoadAndSkipsOneWithoutAnAvatar) {
    App::CreateScreenshots("sunvara_6", true, [this] { ++completions; });
    // Loaded before a single frame has run, so the whole capture has to get through the change of
    // scene.
    world.LoadScene("story");
    Frames(20);

    // One call for the whole list, although two of its four names gave no picture.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(FindRoot("CaptureAvatarScreens")) << "the capture goes once it is done";
    EXPECT_TRUE(Logged("no avatar to capture for ghost"));
    EXPECT_TRUE(Logged("the avatar cannot dress"));
    for (const char* name : {"ghost_PIC", "broken_PIC", "broken_Nav"}) {
        EXPECT_FALSE(std::filesystem::exists(Picture(name))) << name;
    }
    for (const char* name : {"rosa_PIC", "rosa_Nav", "dario_PIC", "dario_Nav"}) {
        const engine::render::Image picture = Load(name);
        EXPECT_EQ(picture.size, (engine::PixelSize{512, 512})) << name;
    }
}

TEST_F(CaptureAvatarScreenTest, TheAvatarWearsItsDaywearAndRestingFace) {
    App::CreateScreenshots("sunvara_6", true, [this] { ++completions; });
    AvatarMarovan* dario = nullptr;
    // Steps one frame at a time to catch dario while he stands under the capture; he is last on
    // the list and goes with it.
    for (int frame = 0; frame < 10 && dario == nullptr; ++frame) {
        Frames(1);
        const engine::Object* capture = FindRoot("CaptureAvatarScreens");
        const engine::Object* found = capture != nullptr ? capture->FindDeep("Avatar_dario") : nullptr;
        dario = found != nullptr ? found->GetComponent<AvatarMarovan>() : nullptr;
    }
    ASSERT_NE(dario, nullptr);
    // Read before the remaining frames run, because the pointer does not outlive the capture.
    EXPECT_EQ(dario->GetDress(), AvatarDress::DAYWEAR);
    EXPECT_EQ(dario->getPlayingExpression(), AvatarExpresion::IDLE);
    EXPECT_EQ(dario->key, "dario");
    EXPECT_EQ(dario->bookKey, "sunvara_6");
    Frames(20);
    EXPECT_EQ(completions, 1);
}

TEST_F(CaptureAvatarScreenTest, OnlyTheMapPictureStandsOnTheBackdrop) {
    Capture();
    const engine::render::Image portrait = Load("rosa_PIC");
    const engine::render::Image map = Load("rosa_Nav");
    // Stops here on an empty image, since At below would read outside its pixels.
    ASSERT_EQ(portrait.size.width, 512);
    ASSERT_EQ(map.size.width, 512);
    // The character whole in the portrait, put back in its place; at half size on the map. The avatar that failed
    // to dress before it shows in neither.
    const struct {
        const engine::render::Image& picture;
        int x, y;
        Rgba expected;
        const char* what;
    } cases[] = {
        {portrait, 256, 256, CORAL, "portrait: the character's middle"},
        {portrait, 160, 60, CORAL, "portrait: inside its 200x400"},
        {portrait, 140, 256, TRANSPARENT, "portrait: beside it"},
        {portrait, 4, 4, TRANSPARENT, "portrait: the corner"},
        {map, 256, 256, CORAL, "map: the character's middle"},
        {map, 190, 256, LAGOON, "map: beside the half-size character"},
        {map, 4, 4, LAGOON, "map: the corner"},
    };
    // Centred in 512, the 200x400 character covers x 156 to 356 and y 56 to 456, so (160, 60) is
    // just inside and x 140 is beside it. At half size it covers x 206 to 306, which leaves x 190
    // to the backdrop. Had the body kept its template's offset of 300 and scale of 3, it would
    // start at x 256 and (160, 60) would be empty.
    for (const auto& test : cases) {
        ExpectNear(test.picture.At(test.x, test.y), test.expected, test.what);
    }
}

TEST_F(CaptureAvatarScreenTest, ASecondForcedCaptureOverwritesBothFiles) {
    Capture();
    for (const char* name : {"rosa_PIC", "rosa_Nav"}) {
        // Not a valid PNG, so Load fails unless the second capture really replaces the file; the
        // temporary stream closes it at the end of the statement.
        std::ofstream(Picture(name), std::ios::trunc) << "stale";
    }
    Capture();
    // The counter runs on across both captures, one call for each.
    EXPECT_EQ(completions, 2);
    for (const char* name : {"rosa_PIC", "rosa_Nav"}) {
        EXPECT_EQ(Load(name).size, (engine::PixelSize{512, 512})) << name;
    }
}

TEST_F(CaptureAvatarScreenTest, WhoeverWaitsHearsOnceHoweverTheCaptureEnds) {
    // Cut short: destroyed before its first character is done.
    App::CreateScreenshots("sunvara_6", true, [this] { ++completions; });
    engine::Object* capture = FindRoot("CaptureAvatarScreens");
    ASSERT_TRUE(capture);
    // No frame has passed since the request, so the callback has to come from the capture's
    // destruction.
    engine::Destroy(*capture);
    Frames(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(std::filesystem::exists(Picture("rosa_Nav")));

    // Pictures that cannot be saved are each reported, and the capture still goes through every character.
    completions = 0;
    std::filesystem::remove_all(folder);
    // The parent must exist, or the stream below could not create the file that blocks the folder.
    std::filesystem::create_directories(folder.parent_path());
    std::ofstream(folder) << "a file where the folder should be";
    Capture();
    EXPECT_EQ(completions, 1);
    // Dario comes after rosa on the list, so his message shows that her failed saves did not end
    // the run.
    for (const char* name : {"cannot save rosa_PIC.png", "cannot save rosa_Nav.png", "cannot save dario_Nav.png"}) {
        EXPECT_TRUE(Logged(name)) << name;
    }
    std::filesystem::remove(folder);

    // A template that cannot capture answers at once and leaves nothing behind.
    completions = 0;
    // Takes the place of the constructor's template at the same path; its root has no
    // CaptureAvatarScreen component.
    AddContent("Books/BooksData/sunvara_6/Prefabs/CaptureAvatarScreens.xml", R"(<object name="Capture"/>)");
    App::CreateScreenshots("sunvara_6", true, [this] { ++completions; });
    // Checked before any frame, so the callback must run inside CreateScreenshots itself; the root
    // is looked for only after a frame.
    EXPECT_EQ(completions, 1);
    Frames(1);
    EXPECT_FALSE(FindRoot("Capture"));
}

}  // namespace
}  // namespace core::testing
