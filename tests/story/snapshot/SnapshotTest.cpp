/*
 * Runs the picture tool on a real off-screen renderer and checks the files it writes, their pixels
 * and the log lines that announce them. The renderer is shared by the suite, while the fixture
 * builds a fresh scene for each test from a small template and points the tool at a folder under
 * the test host. A test picks a contestant in the chooser, starts a set or an overlay picture,
 * then steps enough frames for the drawing to end, since pictures take several frames. Of the two
 * contestants, a plain block gives predictable pixels and a skeletal avatar gives an expression
 * track to read back. The last two tests cover the file names and the component that shows a saved
 * portrait.
 */
#include <algorithm>
#include <fstream>

#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "core/app/App.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiSystem.h"
#include "story/snapshot/SnapshopLoader.h"
#include "story/snapshot/Snapshot.h"
#include "tests/core/CoreFixture.h"
#include "tests/engine/render/Offscreen.h"

namespace core::testing {
namespace {

namespace fs = std::filesystem;

// An avatar drawn by a plain coral block in place of a skeleton, whose skin rebuilds are counted.
class BlockAvatar : public AvatarMarovan {
public:
    void RefreshSkin(bool) override { ++refreshes; }
    int refreshes = 0;

protected:
    // Leaves out the base class's start-up, as the block has no skeleton in the scene.
    void Start() override {}
};
// Registers while the program's globals are initialised, before a test runs. The name must match
// the TestBlockAvatar tag in the scene below, or the template could not create the component.
const bool registered = engine::RegisterComponent<BlockAvatar>("TestBlockAvatar");

// The tool's scene as an author lays it out, one unit to one pixel: rosa a 200x400 block in the middle of the
// 512 square, dario a skeletal avatar whose expression track can be read back.
constexpr std::string_view SCENE = R"(<object name="Tool">
  <Snapshot renderCamera="#Camera" itemList="#Stage/rosa #Stage/dario" itemDropDown="#Chooser"/>
  <object name="Camera"><Camera enabled="false"/></object>
  <object name="Chooser"><Dropdown options=""/></object>
  <object name="Stage" width="512" height="512">
    <Canvas camera="#Camera" scaleWithScreen="false"/>
    <object name="rosa" width="200" height="400">
      <TestBlockAvatar key="rosa"/>
      <object name="Body" anchor="stretch"><Image color="#FF4F7B"/></object>
    </object>
    <object name="dario">
      <object name="Avatar_dario">
        <AvatarMarovan key="dario" bookKey="sunvara_6" multipleTextureSet="false"/>
        <object name="Skeleton"><SkeletonAnimation skeleton="Books/BooksData/sunvara_6/Avatars/Skeletons/dario/dario"/></object>
      </object>
    </object>
  </object>
</object>)";
// A very small skeleton, with one bone, one slot and animations that hold the rotation at 0. The
// expression test looks up "Expresiones/surprised_EX" by name, so that key must keep its spelling.
constexpr std::string_view DARIO_SKELETON = R"({"pages": [{"name": "p", "width": 4, "height": 4}],
  "bones": [{"name": "root"}], "slots": [{"name": "part", "bone": "root"}],
  "skins": [{"name": "normal", "attachments": {"part": {"body": {"page": "p", "region": [0, 0, 2, 2]}}}}],
  "animations": {"idle": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}}},
                 "snapshot": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}},
                 "Expresiones/idle_EX": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}},
                 "Expresiones/surprised_EX": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}]}}}}})";

// Positions in the chooser: entry 0 is "none", and the contestants follow in the order of the
// scene's itemList.
constexpr int ROSA = 1;
constexpr int DARIO = 2;
// Four renders a picture, each after two ends of frame, and some to spare.
constexpr int FRAMES_PER_PICTURE = 10;

class SnapshotTest : public CoreTest {
protected:
    static void SetUpTestSuite() {
        // Opened once for the suite and shared by its tests. The screen is a small 72x128, which
        // also shows that the 512x512 pictures do not take their size from it.
        gpu = std::make_unique<engine::render::Offscreen>(engine::render::Offscreen::Open({72, 128}));
    }
    // Released here, while the suite is ending, and not left to the destruction of globals.
    static void TearDownTestSuite() { gpu.reset(); }

    SnapshotTest() {
        App::SetBook("sunvara_6");
        // The content is added before the scene template is loaded, as the template names the
        // skeleton by its path.
        AddContent("Tool.xml", SCENE);
        AddContent("Books/BooksData/sunvara_6/Avatars/Skeletons/dario/dario.json", DARIO_SKELETON);
        ui.SetScreen({{72, 128}, {}});
        ui.SetRenderer(gpu->renderer.get());
        sprites.SetRenderer(gpu->renderer.get());
        // The filler reports success without adding anything, so the scene starts empty and the
        // tool is then placed in it.
        world.SetSceneFiller([](engine::Scene&) { return true; });
        world.LoadScene("snapshot");
        Frames(1);
        tool = Make("Tool");
        snapshot = tool != nullptr ? tool->GetComponent<Snapshot>() : nullptr;
        // A fatal assertion cannot be used in a constructor, so a missing tool is only recorded
        // here. The tests that use it repeat the check as an ASSERT before touching the pointer.
        EXPECT_TRUE(snapshot);
        if (snapshot != nullptr) {
            // Keeps the pictures under the host's own root, where the tests count and load them.
            snapshot->savePath = (host.Root() / "Snapshots").string();
        }
        Frames(1);
    }
    // The renderer outlives this fixture, so the UI system lets go of it before being destroyed.
    ~SnapshotTest() override { ui.SetRenderer(nullptr); }

    engine::Object* Make(std::string_view logical) {
        const auto made = assets.LoadTemplate(logical);
        EXPECT_TRUE(made) << logical;
        // A template that fails to load is reported above and gives null. Callers have to check
        // before using the object.
        return made ? &made->Instantiate() : nullptr;
    }
    fs::path Picture(std::string_view name) const {
        return fs::path(snapshot->savePath) / (std::string(name) + ".png");
    }
    engine::render::Image Load(std::string_view name) const {
        std::string error;
        std::optional<engine::render::Image> image = engine::render::LoadImage(Picture(name), error);
        EXPECT_TRUE(image) << name << ": " << error;
        // An unreadable file gives an empty image, so the callers' size check fails instead of an
        // empty optional being read.
        return image ? *image : engine::render::Image{};
    }
    std::size_t PicturesWritten() const {
        // The folder may not exist before a first picture, and iterating a missing directory would
        // throw.
        if (!fs::exists(snapshot->savePath)) return 0;
        const auto files = fs::directory_iterator(snapshot->savePath);
        return static_cast<std::size_t>(std::distance(fs::begin(files), fs::end(files)));
    }
    // The log's saving lines (sinks read them without their bold).
    std::vector<std::string> Saved() const {
        std::vector<std::string> saved;
        // Keeps the order of the log, which the full-set test relies on to tell in which sequence
        // the pictures were saved.
        for (const std::string& line : Lines()) {
            if (line.starts_with("On Save: ")) saved.push_back(line);
        }
        return saved;
    }
    engine::Object& Item(std::string_view name) const { return *tool->FindDeep(name); }
    BlockAvatar& Rosa() const { return *Item("rosa").GetComponent<BlockAvatar>(); }
    void Choose(int entry) {
        // Goes through the control itself, so the tool hears of the choice as it would from a tap,
        // and may refuse it while a set is being drawn.
        snapshot->itemDropDown->SetValue(entry);
        Frames(1);
    }

    static inline std::unique_ptr<engine::render::Offscreen> gpu;
    // Declared before the UI system, which holds a reference to it and must be destroyed first.
    engine::ui::SpriteLibrary sprites{assets};
    engine::ui::UiSystem ui{world, sprites};
    engine::Object* tool = nullptr;
    Snapshot* snapshot = nullptr;
};

TEST_F(SnapshotTest, TheChooserShowsOneContestantAndNoneHidesThemAllKeepingTheChoice) {
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->itemDropDown->Options(),
              (std::vector<std::string>{"<i><color=gray>none</color></i>", "rosa", "dario"}));

    Choose(ROSA);
    EXPECT_TRUE(Item("rosa").ActiveSelf());
    EXPECT_FALSE(Item("dario").ActiveSelf());
    EXPECT_EQ(snapshot->selectedItem.Get(), &Item("rosa"));
    EXPECT_EQ(Rosa().GetDress(), AvatarDress::PARTYWEAR) << "the preview's still pose";

    Choose(0);
    EXPECT_FALSE(Item("rosa").ActiveSelf());
    EXPECT_FALSE(Item("dario").ActiveSelf());
    // "None" hides the figures but leaves the earlier selection in place, so the selected item may
    // be an inactive object.
    EXPECT_EQ(snapshot->selectedItem.Get(), &Item("rosa"));
}

TEST_F(SnapshotTest, NothingIsDrawnWithoutAChoiceOrOnceTheToolIsSwitchedOff) {
    ASSERT_TRUE(snapshot);
    snapshot->OnSnapShot();
    snapshot->OnSnapShotOverlay();
    // Two buttons were pressed, so the wait covers two pictures, 20 frames, before concluding that
    // nothing is drawn.
    Frames(2 * FRAMES_PER_PICTURE);
    EXPECT_EQ(PicturesWritten(), 0u);
    EXPECT_FALSE(snapshot->IsBusy());

    // Switched off mid-set, the tool stops and comes back unlocked.
    Choose(ROSA);
    snapshot->OnSnapShot();
    // Ten frames finish the first picture, which needs about eight, and leave the second one under
    // way.
    Frames(FRAMES_PER_PICTURE);
    tool->SetActive(false);
    Frames(FRAMES_PER_PICTURE);
    // Still one after ten more frames: the picture in progress is dropped, not completed in the
    // background.
    EXPECT_EQ(PicturesWritten(), 1u);
    tool->SetActive(true);
    EXPECT_FALSE(snapshot->IsBusy());
    EXPECT_TRUE(snapshot->itemDropDown->IsInteractable());
}

TEST_F(SnapshotTest, TheFullSetIsEveryExpressionInEveryOutfitOnceOverwritingAnEarlierRun) {
    ASSERT_TRUE(snapshot);
    // The folder is created by hand, because opening the stream would not create it.
    fs::create_directories(snapshot->savePath);
    // The planted text is not a valid PNG. This name is among the cases loaded below, so the load
    // would fail if the old file were kept.
    std::ofstream(Picture("rosa_HAPPY_PARTYWEAR")) << "an earlier run";
    Choose(ROSA);
    snapshot->OnSnapShot();
    // A second tap while the set is drawn would pose the avatar under the first run's pictures.
    Frames(3);
    snapshot->OnSnapShot();
    // Seven expressions in four outfits make 28 pictures, hence 280 frames.
    Frames(28 * FRAMES_PER_PICTURE);
    ASSERT_FALSE(snapshot->IsBusy());

    EXPECT_EQ(PicturesWritten(), 28u);
    const std::vector<std::string> saved = Saved();
    // The file count alone would miss a picture drawn twice, since the second would replace the
    // first; the log would then hold more than 28 lines. The assertion also protects the indexing
    // below.
    ASSERT_EQ(saved.size(), 28u);
    // Expressions outside, outfits inside.
    const struct {
        // Position in the log: expression index times four, plus outfit index. HAPPY is expression
        // 3 and PARTYWEAR outfit 3, so 3 * 4 + 3 = 15.
        std::size_t order;
        const char* name;
    } cases[] = {{0, "rosa_ANGRY_FINALE"},        {1, "rosa_ANGRY_SLEEP"},        {2, "rosa_ANGRY_SWIMWEAR"},
                 {3, "rosa_ANGRY_PARTYWEAR"},     {4, "rosa_EMBARRASSED_FINALE"}, {15, "rosa_HAPPY_PARTYWEAR"},
                 {27, "rosa_SURPRISED_PARTYWEAR"}};
    for (const auto& test : cases) {
        EXPECT_EQ(saved[test.order], "On Save: " + Picture(test.name).string()) << test.name;
        const engine::render::Image picture = Load(test.name);
        ASSERT_EQ(picture.size, (engine::PixelSize{512, 512})) << test.name;
        // The 200x400 block centred in the 512 square spans 156 to 356 across and 56 to 456 down,
        // so (4, 4) lies outside it and (256, 256) inside.
        EXPECT_EQ(picture.At(4, 4)[3], 0) << test.name << ": the background is transparent";
        EXPECT_EQ(picture.At(256, 256)[3], 255) << test.name << ": the figure is not";
        // The red channel of #FF4F7B is 255.
        EXPECT_EQ(picture.At(256, 256)[0], 255) << test.name << ": in its own colour";
    }
    EXPECT_EQ(Rosa().GetDress(), AvatarDress::PARTYWEAR);
}

TEST_F(SnapshotTest, EachExpressionReachesTheAvatarTheSetStartedWith) {
    ASSERT_TRUE(snapshot);
    // One expression in two outfits gives a set of two pictures, short enough to be checked whole.
    // Both lists are replaced before the set starts.
    snapshot->expressions = {"surprised"};
    snapshot->dressList = {AvatarDress::SLEEP, AvatarDress::SWIMWEAR};
    Choose(DARIO);
    snapshot->OnSnapShot();
    // The chooser is locked while the set is drawn, and a choice that reaches it changes nothing.
    Frames(3);
    EXPECT_FALSE(snapshot->itemDropDown->IsInteractable());
    // SetValue bypasses the disabled control, so the tool itself has to put the chooser back to
    // dario.
    Choose(ROSA);
    EXPECT_EQ(snapshot->itemDropDown->Value(), DARIO);
    EXPECT_TRUE(Item("dario").ActiveSelf());
    Frames(2 * FRAMES_PER_PICTURE);
    EXPECT_TRUE(snapshot->itemDropDown->IsInteractable());

    EXPECT_TRUE(fs::exists(Picture("dario_SURPRISED_SLEEP")));
    EXPECT_TRUE(fs::exists(Picture("dario_SURPRISED_SWIMWEAR")));
    EXPECT_FALSE(Logged("Unknown Avatar Expression"));
    // The avatar sits on a child of the contestant's object, so it is searched for below it,
    // unlike rosa's.
    const auto* avatar = Item("dario").GetComponentInChildren<AvatarMarovan>();
    const engine::skeleton::TrackEntry* expression =
        avatar->skeletonView->State().Current(AvatarMarovan::CAST_EXPRESSION_TRACK);
    ASSERT_NE(expression, nullptr);
    EXPECT_EQ(expression->animation->name, "Expresiones/surprised_EX");
    // SWIMWEAR comes last in the list, so the avatar is left in the outfit of the final picture.
    EXPECT_EQ(avatar->GetDress(), AvatarDress::SWIMWEAR);
}

TEST_F(SnapshotTest, TheOverlayPictureIsNamedByTheOverlayAndTheOverlayComesOffAfterwards) {
    ASSERT_TRUE(snapshot);
    Choose(ROSA);
    // An overlay already worn, which must not appear in the picture: while drawing, the count
    // below is exactly one.
    SceneSkinManager::SetOverlay("rosa", "hat", "overlay/straw");
    snapshot->OnSnapShotOverlay();
    // While it is drawn: the overlay alone, over swimwear.
    const auto worn = SceneSkinManager::GetOverlays("rosa");
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->size(), 1u);
    EXPECT_EQ(worn->Find("OVERLAY") ? *worn->Find("OVERLAY") : "", "BLINDFOLD");
    EXPECT_EQ(Rosa().GetDress(), AvatarDress::SWIMWEAR);
    Frames(FRAMES_PER_PICTURE);

    ASSERT_FALSE(snapshot->IsBusy());
    const engine::render::Image picture = Load("BLINDFOLD_rosa");
    EXPECT_EQ(picture.size, (engine::PixelSize{512, 512}));
    EXPECT_EQ(picture.At(4, 4)[3], 0);
    EXPECT_EQ(Saved(), (std::vector<std::string>{"On Save: " + Picture("BLINDFOLD_rosa").string()}));
    const auto overlays = SceneSkinManager::GetOverlays("rosa");
    // Having no overlays at all and having a set without this entry both count as taken off.
    EXPECT_TRUE(!overlays || !overlays->Find("OVERLAY")) << "the overlay is taken off";
}

// Needs no fixture, as both naming functions are static and work on plain strings.
TEST(SnapshotNames, PicturesAreNamedAsThePortraitsLookThemUp) {
    EXPECT_EQ(Snapshot::PictureName("maren", "embarrassed", AvatarDress::FINALE), "maren_EMBARRASSED_FINALE");
    const struct {
        const char* overlay;
        const char* expected;
    } cases[] = {{"blindfold", "BLINDFOLD_maren"}, {"Overlays/Wet", "WET_maren"}, {"a/b/paint", "PAINT_maren"}};
    // The last part of the overlay's path is used, in capitals, and the contestant's name follows
    // unchanged: "a/b/paint" gives PAINT_maren.
    for (const auto& test : cases) {
        EXPECT_EQ(Snapshot::OverlayPictureName(test.overlay, "maren"), test.expected) << test.overlay;
    }
}

TEST_F(SnapshotTest, TheLoaderShowsTheContestantsPictureOfTheCurrentBook) {
    const std::optional<std::string> folder = App::PlayerScreenshotsPath("sunvara_6");
    ASSERT_TRUE(folder);
    fs::create_directories(*folder);
    // Four bytes a pixel, 24 * 32 * 4 = 3072 in all. Unequal sides would reveal swapped dimensions
    // in the final check.
    engine::render::Image portrait{{24, 32}, std::vector<std::uint8_t>(24 * 32 * 4, 200)};
    ASSERT_TRUE(engine::render::SavePng(portrait, fs::path(*folder) / "rosa_PIC.png"));

    AddContent("Loader.xml",
               R"(<object name="Portrait"><Image/><SnapshopLoader _image="#Portrait" _avatarName="rosa"/></object>)");
    engine::Object* holder = Make("Loader");
    ASSERT_TRUE(holder);
    // The loader gets one frame to find rosa_PIC.png from its avatar name and the current book,
    // which the fixture set to sunvara_6.
    Frames(1);
    const auto* image = holder->GetComponent<engine::ui::Image>();

    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->size, (engine::Vec2{24, 32}));
}

}  // namespace
}  // namespace core::testing
