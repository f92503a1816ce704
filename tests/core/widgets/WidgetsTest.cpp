/*
 * Drives small screen widgets on real scene objects: each test builds a little object tree, adds
 * the widget beside the parts it works on, and reads the result back from transforms, texts,
 * active flags or the log. Time-based widgets advance by running frames, so the frame counts in
 * the tests are chosen to land clearly before or after a step. Several widgets act as soon as they
 * are added or activated, which makes the order of adding components, setting fields and switching
 * objects on part of what is tested.
 */
#include "core/widgets/AspectRatioWidgets.h"
#include "core/widgets/DownloadBarManager.h"
#include "core/widgets/GemsLabel.h"
#include "core/widgets/IconsResources.h"
#include "core/widgets/Loading.h"
#include "core/widgets/SafeAreaPadding.h"
#include "core/widgets/SmallWidgets.h"
#include "core/widgets/Theme.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using WidgetsTest = CoreTest;

TEST_F(WidgetsTest, TheSafeAreaGivesATallBottomInsetAQuarterMoreAndRefusesNegativeAnchors) {
    engine::Object& panel = engine::Object::Create("Panel");
    auto& padding = panel.AddComponent<SafeAreaPadding>();
    // The cases share one panel and run in order, since the last depends on what the second left.
    // A bottom inset of 40 stays 40, while 60 becomes 60 * 1.25 = 75. The third area starts at x =
    // -10, which would put an anchor below zero, so the anchors are not touched and 75 remains
    // instead of the 20 its own y would give.
    const struct {
        engine::Rect area;
        float bottom;  // the anchor's y in pixels of the 1280 high screen
    } cases[] = {{{0, 40, 720, 1200}, 40}, {{0, 60, 720, 1180}, 75}, {{-10, 20, 720, 1200}, 75}};
    for (const auto& test : cases) {
        padding.Refresh(test.area);
        EXPECT_FLOAT_EQ(panel.GetTransform().AnchorMin().y * 1280, test.bottom) << test.area.y;
    }
    EXPECT_FLOAT_EQ(padding.safeArea.x, -10) << "the area is remembered as it came";
}

TEST_F(WidgetsTest, TheGemBalanceCountsToItsNewValueAndShowsLargeBalancesWhole) {
    engine::Object& label = engine::Object::Create("Gems");
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& gems = label.AddComponent<GemsLabel>();
    // The label complains while it is being added, before any reference could be assigned, yet it
    // still drives the text on its own object afterwards.
    EXPECT_TRUE(Logged("Please assign gems reference"));
    gems.OnGemsChange(120);
    Frames(40);
    EXPECT_EQ(text.GetText(), "120");
    gems.OnGemsChange(90);
    // Stops partway through the count, so the text must lie strictly between the old 120 and the
    // new 90; a label that jumped straight to the new value would fail here. The 20 frames that
    // follow let it finish.
    Frames(18);
    const int between = std::stoi(text.GetText());
    EXPECT_LT(between, 120);
    EXPECT_GT(between, 90);
    Frames(20);
    EXPECT_EQ(text.GetText(), "90");
    // A five-digit balance must appear digit for digit, not shortened.
    gems.OnGemsChange(10025);
    Frames(40);
    EXPECT_EQ(text.GetText(), "10025");

    gems.disableCounter = true;
    gems.OnGemsChange(5);
    Frames(40);
    EXPECT_EQ(text.GetText(), "10025") << "with the counter off the text keeps what it showed";
    EXPECT_EQ(gems.Gems(), 5);
}

TEST_F(WidgetsTest, TheDownloadBarStartsEmptyAndTheFirstBarAnswersForAll) {
    engine::Object& root = engine::Object::Create("Bar");
    engine::Object& canvas = engine::Object::Create("Canvas", &root);
    // Starts switched off so that Show has something to change.
    canvas.SetActive(false);
    auto& caption = engine::Object::Create("Caption", &root).AddComponent<engine::ui::Text>();
    auto& slider = engine::Object::Create("Slider", &root).AddComponent<engine::ui::Slider>();
    auto& bar = root.AddComponent<DownloadBarManager>();
    bar._canvas = engine::Ref<engine::Object>(canvas);
    bar._text = engine::Ref<engine::ui::Text>(caption);
    bar._slider = engine::Ref<engine::ui::Slider>(slider);
    // A bar added later must not replace the first as the shared instance.
    engine::Object::Create("Second").AddComponent<DownloadBarManager>();
    EXPECT_EQ(DownloadBarManager::Instance(), &bar);

    // Leaves a stale value behind, so the zero read after Show proves that Show resets the slider.
    slider.SetValueQuietly(0.7f);
    bar.Show();
    EXPECT_TRUE(canvas.ActiveSelf());
    EXPECT_EQ(caption.GetText(), "Downloading 0%");
    EXPECT_FLOAT_EQ(slider.Value(), 0);
    bar.FillWithoutNotify(0.5f);
    bar.SetText("Downloading 50%");
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    bar.Hide();
    EXPECT_FALSE(canvas.ActiveSelf());
    // The instance is shared beyond this test's objects, so it is cleared explicitly and must then
    // read as null.
    DownloadBarManager::CleanInstance();
    EXPECT_EQ(DownloadBarManager::Instance(), nullptr);
}

TEST_F(WidgetsTest, ScreenClassWidgetsActOnlyOnTheirClass) {
    engine::Object& root = engine::Object::Create("Cover");
    engine::Object& banner = engine::Object::Create("Banner", &root);
    auto& hide = root.AddComponent<AspectRatioHide>();
    // The null entry checks that Apply passes over empty slots in the list.
    hide.hideList = {engine::Ref<engine::Object>(banner), nullptr};
    hide.Apply();
    EXPECT_TRUE(banner.ActiveSelf()) << "this screen is of no class; the widget is set to iPad_34";
    hide.aspectRatio = AspectRatio::None;
    hide.Apply();
    EXPECT_FALSE(banner.ActiveSelf());

    auto& offset = root.AddComponent<RectOffsetUtil>();
    // The object that moves is the one in src, here the banner, while the log names the object
    // carrying the component, here Cover. The banner is still inactive from the step above and is
    // moved all the same.
    offset.src = engine::Ref<engine::Object>(banner);
    offset.DoFix(true);
    EXPECT_FLOAT_EQ(banner.GetTransform().LocalPosition().y, -195);
    EXPECT_TRUE(Logged("Fix Cover Transform position in Aspect Ratio None to -195"));
}

TEST_F(WidgetsTest, IconsAndThemesAreFoundByKey) {
    auto& icons = engine::Object::Create("Icons").AddComponent<IconsResources>();
    icons.icons = {{1, "ui/icon_gem"}, {8, "ui/icon_ticket"}, {1, "ui/icon_star"}};
    // A key with no entry yields null, even though the list has neighbours on both sides of it, 1
    // and 8.
    EXPECT_EQ(icons.getSprite(3), nullptr);

    engine::Object& themed = engine::Object::Create("Themed");
    auto& table = themed.AddComponent<ThemeResourceTable>();
    // With a repeated key the first entry answers, so "title" gives "Summer". Each kind of
    // resource is looked up separately, which is why the same key finds no sound.
    table.stringEntries = {{"title", "Summer"}, {"title", "Winter"}};
    ASSERT_NE(table.GetString("title"), nullptr);
    EXPECT_EQ(*table.GetString("title"), "Summer");
    EXPECT_EQ(table.GetSound("title"), nullptr);
    auto& skinner = themed.AddComponent<ImageSkinner>();
    // Logged on adding, because the theme, image and key are filled in only further down.
    EXPECT_TRUE(Logged("ImageSkinner: Missing references or key."));
    auto& theme = themed.AddComponent<UITheme>();
    theme._activeResources = engine::Ref<ThemeResourceTable>(table);
    skinner._theme = engine::Ref<UITheme>(theme);
    skinner._image = engine::Ref<engine::ui::Image>(themed.AddComponent<engine::ui::Image>());
    skinner._key = "coin";
    // Applying the theme reaches the skinner, whose references are now complete. The message
    // therefore changes from missing references to a missing image, as the table holds strings
    // only.
    theme.DebugApplyInScene();
    EXPECT_TRUE(Logged("ImageSkinner: No image found for key 'coin' in the provided UITheme."));
}

TEST_F(WidgetsTest, TheLoadingDotsCountAndSelfDestructionWaitsItsLifeTime) {
    engine::Object& label = engine::Object::Create("Loading");
    auto& text = label.AddComponent<engine::ui::Text>();
    auto& loading = label.AddComponent<Loading>();
    loading.delay = 0.5f;
    // Switching the object off and on starts the count afresh with the new delay. At 60 frames a
    // second a delay of 0.5 adds a dot about every 30 frames, so the checks at frames 31, 61 and
    // 96 see two dots, three dots and the wrap back to one.
    label.SetActive(false);
    label.SetActive(true);
    EXPECT_EQ(text.GetText(), "Loading.");
    Frames(31);
    EXPECT_EQ(text.GetText(), "Loading..");
    Frames(30);
    EXPECT_EQ(text.GetText(), "Loading...");
    Frames(35);
    EXPECT_EQ(text.GetText(), "Loading.") << "and again from one dot";

    engine::Object& spark = engine::Object::Create("Spark");
    const engine::Ref<engine::Object> held(spark);
    // The object is inactive while the component is added, so its life time is set before the
    // countdown begins. Half a second is about 30 frames: the reference still holds after 20 and
    // is empty after 40.
    spark.SetActive(false);
    spark.AddComponent<Autodestroy>().lifeTime = 0.5f;
    spark.SetActive(true);
    Frames(20);
    EXPECT_TRUE(held);
    Frames(20);
    EXPECT_FALSE(held);
}

TEST_F(WidgetsTest, ThePlayerIdLabelIsEmptyWhileNobodyIsSignedIn) {
    engine::Object& label = engine::Object::Create("PlayerId");
    auto& text = label.AddComponent<engine::ui::Text>();
    // Gives the label some text first, so that the empty string at the end is the widget's doing.
    text.SetText("ID");
    label.AddComponent<IdLabel>();
    // This object has no text component; the widget must get through the frame without one.
    engine::Object::Create("Bare").AddComponent<IdLabel>();
    Frames(1);
    EXPECT_EQ(text.GetText(), "");
}

TEST_F(WidgetsTest, ScrollingToAnItemIgnoresCaseAndHiddenItems) {
    engine::Object& view = engine::Object::Create("View");
    engine::Object& content = engine::Object::Create("Content", &view);
    engine::Object& item = engine::Object::Create("Marco", &content);
    item.GetTransform().SetAnchoredPosition({300, 0});
    engine::Object& hidden = engine::Object::Create("Lena", &content);
    hidden.GetTransform().SetAnchoredPosition({600, 0});
    hidden.SetActive(false);
    auto& focus = view.AddComponent<AutofocusScroll>();
    focus._scrollRectComponent = engine::Ref<engine::ui::ScrollRect>(view.AddComponent<engine::ui::ScrollRect>());
    focus._container = engine::Ref<engine::Object>(content);
    focus.offsetX = 20;
    // The hidden item is tried first, while the content is still at 0. Had it been accepted, the
    // content would have moved to 20 - 600 = -580.
    focus.Focus("lena");
    Frames(30);
    EXPECT_FLOAT_EQ(content.GetTransform().AnchoredPosition().x, 0);
    focus.Focus("MARCO");
    Frames(30);
    // The content moves opposite to the item and keeps the offset: 20 - 300 = -280.
    EXPECT_FLOAT_EQ(content.GetTransform().AnchoredPosition().x, -280);
}

}  // namespace
}  // namespace core::testing
