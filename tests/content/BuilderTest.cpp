/*
 * Runs the content builder on a small source folder written to disk, then judges it by the files
 * it leaves and the report it returns. Each test gets its own source and output folders, filled
 * with the same starting sources, and usually alters a source between builds. Because both folders
 * live through the whole test, a later build sees what an earlier one left, which is how skipping,
 * rebuilding and removal are observed. The rest cover faults: where they are reported, and how
 * much is still built around them.
 */
#include <set>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "dialogue/Program.h"
#include "dialogue/VrellProgram.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/content/builder/Builder.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/JsonFile.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Yields an 8 by 8 picture of one flat colour, so any pixel inside it can stand for the whole. The
// extra text goes unquoted into the svg tag, so it must be complete attributes, such as
// data-slice="2".
std::string Square(const char* colour, const char* extra = "") {
    return fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" {}><rect width=\"8\" height=\"8\" "
        "fill=\"{}\"/></svg>\n",
        extra, colour);
}

constexpr const char* TAP = R"({"category": "effect", "volume": 0.5,
    "tracks": [{"wave": "sine", "notes": [{"length": 0.05, "pitch": "A5"}]}]})";

// A small content folder: a template, two standalone pictures (one with variants), an atlas and a sound.
class BuilderTest : public ::testing::Test {
protected:
    // The top folder decides the treatment: files under builtin keep their relative path, art
    // becomes PNGs, and sound ends up under audio. Tests rely on these exact sources for their
    // counts, so adding one here changes the expected numbers below.
    void SetUp() override {
        source.Write("builtin/ui/Button.xml",
                     "<object name=\"Button\">\n  <Image sprite=\"icons/star\"/>\n</object>\n");
        source.Write("builtin/texts/en.json", "{}");
        source.Write("art/icons/star.svg", Square("#FFC23D", "data-pivot=\"0.5 0\""));
        source.Write("art/icons/dot.svg", Square("#FF4F7B"));
        // Each variant maps colours of the drawing to replacements. An empty map, as for coral,
        // keeps the drawing as it is, while lagoon swaps its only fill.
        source.Write("art/icons/dot.variants.json", R"({"coral": {}, "lagoon": {"#FF4F7B": "#12B5C9"}})");
        source.Write("art/kit/atlas.json", R"({"padding": 2, "bleed": 1, "scale": 2})");
        source.Write("art/kit/card.svg", Square("#FFFFFF", "data-slice=\"2\""));
        source.Write("art/kit/pill.svg", Square("#12B5C9"));
        source.Write("sound/Ui_Tap.json", TAP);
    }

    // The options are the number of threads and a stamp naming the builder. Keeping the stamp the
    // same lets a repeated build skip finished work; changing it forces everything to be redone.
    BuildReport BuildNow(const std::string& stamp = "one") { return Build(source.Path(), out.Path(), {2, stamp}); }

    // Holds for folders as well as files, which the removal test uses to see that emptied folders
    // go too.
    bool Exists(const std::string& relative) const { return fs::exists(out.Path() / relative); }
    // A file that cannot be read gives the fallback text, so a missing output shows up as a failed
    // comparison and not as a bad optional access.
    std::string Read(const std::string& relative) const { return base::ReadFile(out.Path() / relative).value_or(""); }

    base::testing::TemporaryFolder source;
    base::testing::TemporaryFolder out;
};

TEST_F(BuilderTest, BuildsEveryKindOfOutput) {
    const BuildReport report = BuildNow();
    // The streamed message is evaluated only if the assertion fails, so front() is not called on
    // the empty list of a good build.
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    for (const char* file :
         {"ui/Button.xml", "texts/en.json", "icons/star.png", "icons/star.sprite.json", "icons/dot_coral.png",
          "icons/dot_lagoon.png", "kit/atlas-0.png", "kit/atlas.json", "audio/Ui_Tap.wav", "audio/bank.json"}) {
        EXPECT_TRUE(Exists(file)) << file;
    }
    EXPECT_FALSE(Exists("icons/dot.png")) << "a picture with variants yields only its variants";
    EXPECT_FALSE(Exists("icons/dot_coral.sprite.json")) << "no metadata, no file";
    // Compared as a whole, so this pins the spacing, the key order and the final newline as well
    // as the pivot taken from "0.5 0".
    EXPECT_EQ(Read("icons/star.sprite.json"), "{\"border\":[0,0,0,0],\"pivot\":[0.5,0],\"pixelsPerUnit\":1}\n");
    EXPECT_NE(Read("kit/atlas.json").find("\"card\": {\"page\": 0, \"rect\": ["), std::string::npos);
    // The card's slice of 2 is given in drawing units and the atlas scale is 2, so each border is
    // 4 pixels.
    EXPECT_NE(Read("kit/atlas.json").find("\"border\": [4, 4, 4, 4]"), std::string::npos);
    EXPECT_NE(Read("audio/bank.json")
                  .find("\"Ui_Tap\": {\"file\": \"audio/Ui_Tap.wav\", \"category\": \"effect\", "
                        "\"loop\": false, \"volume\": 0.5}"),
              std::string::npos);

    const Image lagoon = Image::DecodePng(Read("icons/dot_lagoon.png"));
    EXPECT_EQ(lagoon.Straight(4, 4), (std::array<std::uint8_t, 4>{0x12, 0xB5, 0xC9, 0xFF}));
}

TEST_F(BuilderTest, AtlasSpritesBleedIntoTheirPaddingAndNoFurther) {
    ASSERT_TRUE(BuildNow().Ok());
    const JsonFile index = JsonFile::Parse("atlas.json", Read("kit/atlas.json"));
    const Image page = Image::DecodePng(Read("kit/atlas-0.png"));
    // Both sprites are flat and fully opaque, so a bled pixel must equal its neighbour inside the
    // rectangle, and an alpha of zero, held in the top byte, marks padding.
    for (const auto& [name, sprite] : index.Root().Get("sprites").Members()) {
        const std::vector<JsonValue> rect = sprite.Get("rect").Elements();
        const int x = static_cast<int>(rect[0].AsNumber());
        const int y = static_cast<int>(rect[1].AsNumber());
        const int width = static_cast<int>(rect[2].AsNumber());
        EXPECT_EQ(width, 16) << name << " is drawn at the folder's scale";
        // One pixel of bleed repeats the edge; beyond it, the padding is empty.
        EXPECT_EQ(page.At(x - 1, y), page.At(x, y)) << name;
        // The pixel diagonally outside the top right corner must repeat that corner, so the bleed
        // has to cover corners and not only the four sides.
        EXPECT_EQ(page.At(x + width, y - 1), page.At(x + width - 1, y)) << name;
        EXPECT_EQ(page.At(x - 2, y) >> 24, 0U) << name;
        EXPECT_EQ(page.At(x, y - 2) >> 24, 0U) << name;
    }
}

// Large pictures shown one at a time get a page each, no larger than the picture and its margins, so that showing
// one never reads the others.
TEST_F(BuilderTest, AnAtlasOfAPagePerSpriteCutsEachOntoItsOwnPage) {
    source.Write("art/kit/atlas.json", R"({"padding": 2, "bleed": 1, "scale": 2, "pagePerSprite": true})");
    ASSERT_TRUE(BuildNow().Ok());
    const JsonFile index = JsonFile::Parse("atlas.json", Read("kit/atlas.json"));
    std::set<int> pages;
    for (const auto& [name, sprite] : index.Root().Get("sprites").Members()) {
        const int page = static_cast<int>(sprite.Get("page").AsNumber());
        pages.insert(page);
        const Image picture = Image::DecodePng(Read("kit/atlas-" + std::to_string(page) + ".png"));
        EXPECT_EQ(picture.Width(), 24) << name << ": 16 pixels, a pixel of bleed on each side, padding on both";
        EXPECT_EQ(picture.Height(), 24) << name;
    }
    // Two sprites, card and pill, must use two different pages numbered from 0; a shared page
    // would leave a single entry in the set.
    EXPECT_EQ(pages, (std::set<int>{0, 1}));
}

TEST_F(BuilderTest, TheSameSourcesGiveTheSameBytesOnAnyNumberOfThreads) {
    ASSERT_TRUE(Build(source.Path(), out.Path(), {1, "one"}).Ok());
    // A second output folder is needed, since building again into the first would skip the
    // unchanged work and compare files with themselves.
    base::testing::TemporaryFolder other;
    ASSERT_TRUE(Build(source.Path(), other.Path(), {8, "one"}).Ok());
    for (const char* file : {"kit/atlas-0.png", "kit/atlas.json", "icons/dot_lagoon.png", "audio/Ui_Tap.wav"}) {
        EXPECT_EQ(Read(file), base::ReadFile(other.Path() / file).value_or("")) << file;
    }
}

TEST_F(BuilderTest, RebuildsOnlyWhatChanged) {
    const BuildReport first = BuildNow();
    ASSERT_TRUE(first.Ok());
    // Counts steps, not files: the first test finds ten outputs from these same sources, since one
    // step may write several, as the picture with two variants does.
    EXPECT_EQ(first.built, 7);

    const BuildReport second = BuildNow();
    EXPECT_EQ(second.built, 0);
    EXPECT_EQ(second.unchanged, 7);

    // Leaves out the pivot attribute as well as changing the colour, so the rebuilt step yields
    // one file fewer than before and the stale one must be deleted.
    source.Write("art/icons/star.svg", Square("#9B5CFF"));
    const BuildReport third = BuildNow();
    EXPECT_EQ(third.built, 1);
    EXPECT_FALSE(Exists("icons/star.sprite.json")) << "the pivot is gone, and so is the file that held it";
    EXPECT_EQ(Image::DecodePng(Read("icons/star.png")).Straight(1, 1)[0], 0x9B);

    // No source changes here, so the builder has to notice that the output itself is missing.
    fs::remove(out.Path() / "audio/Ui_Tap.wav");
    EXPECT_EQ(BuildNow().built, 1) << "a lost output is made again";
    EXPECT_EQ(BuildNow("two").built, 7) << "a new builder redoes everything";
}

TEST_F(BuilderTest, RemovesTheOutputsOfRemovedSources) {
    ASSERT_TRUE(BuildNow().Ok());
    // Without its variants file the same drawing becomes a plain picture, so dot.png appears while
    // the two variant files must go.
    fs::remove(source.Path() / "art/icons/dot.variants.json");
    fs::remove_all(source.Path() / "art/kit");
    fs::remove(source.Path() / "sound/Ui_Tap.json");

    const BuildReport report = BuildNow();
    ASSERT_TRUE(report.Ok());
    EXPECT_TRUE(Exists("icons/dot.png"));
    EXPECT_FALSE(Exists("icons/dot_coral.png"));
    EXPECT_FALSE(Exists("icons/dot_lagoon.png"));
    EXPECT_FALSE(Exists("kit"));
    EXPECT_FALSE(Exists("audio"));
    // The six are the two dot variants, the atlas page and its index, the sound, and the bank,
    // which goes once no sound is left.
    EXPECT_EQ(report.removed, 6);
}

TEST_F(BuilderTest, AFaultyTemplateStopsTheBuildAtItsLine) {
    source.Write("builtin/ui/Dialog.xml",
                 "<object>\n  <object use=\"ui/Button\"/>\n  <Image sprite=\"icons/dot\"/>\n</object>\n");
    const BuildReport report = BuildNow();
    ASSERT_EQ(report.problems.size(), 1U);
    EXPECT_EQ(report.problems[0].file, source.Path() / "builtin/ui/Dialog.xml");
    EXPECT_EQ(report.problems[0].line, 3);
    EXPECT_FALSE(Exists("ui/Button.xml")) << "nothing is built while a template is wrong";
    // Check takes only the sources, so the same fault can be found without an output folder.
    EXPECT_EQ(Check(source.Path()).size(), 1U);
}

TEST_F(BuilderTest, AFaultyPictureFailsAloneAndIsRetried) {
    source.Write("art/icons/broken.svg", "<svg width=\"8\" height=\"8\">\n<rect>\n</svg>\n");
    const BuildReport report = BuildNow();
    ASSERT_EQ(report.problems.size(), 1U);
    EXPECT_EQ(report.problems[0].ToString(),
              (source.Path() / "art/icons/broken.svg").string() + ":3: malformed SVG: Start-end tags mismatch");
    EXPECT_TRUE(Exists("icons/star.png")) << "the other outputs are built";

    source.Write("art/icons/broken.svg", Square("#2A1B3D"));
    const BuildReport mended = BuildNow();
    EXPECT_TRUE(mended.Ok());
    // Only the mended picture is built, so the steps that succeeded beside the failure must have
    // been remembered from that failed build.
    EXPECT_EQ(mended.built, 1);
}

TEST_F(BuilderTest, TwoStepsWritingOneOutputIsAFault) {
    // The copied file and the drawing art/icons/star.svg would both provide the sprite icons/star.
    source.Write("builtin/icons/star.png", "not really a picture");
    const BuildReport report = BuildNow();
    ASSERT_FALSE(report.Ok());
    EXPECT_NE(report.problems.back().message.find("yields \"icons/star\""), std::string::npos)
        << report.problems.back().ToString();

    // Clears the first clash so that the next build reports only the second, where a copied file
    // lands on the atlas index.
    fs::remove(source.Path() / "builtin/icons/star.png");
    source.Write("builtin/kit/atlas.json", "{}");
    const BuildReport clash = BuildNow();
    ASSERT_EQ(clash.problems.size(), 1U);
    // This problem names the output path and both steps, and its text has no line number, since
    // the clash belongs to no single line of a source.
    EXPECT_EQ(clash.problems[0].ToString(),
              (out.Path() / "kit/atlas.json").string() + ": is written by both atlas:kit and copy:kit/atlas.json");
}

TEST_F(BuilderTest, ABadSoundIsReportedOnceAtItsLine) {
    source.Write("sound/Ui_Tap.json", "{\"category\": \"effect\",\n \"volume\": \"loud\", \"tracks\": []}");
    const BuildReport report = BuildNow();
    // The sound feeds both its own wave file and the bank, yet its fault must appear once.
    ASSERT_EQ(report.problems.size(), 1U);
    EXPECT_EQ(report.problems[0].ToString(),
              (source.Path() / "sound/Ui_Tap.json").string() + ":2: \"volume\" should be a number");
}

TEST_F(BuilderTest, CompilesStoryScriptsIntoScriptAssets) {
    const char* episode = "Books/BooksData/sunvara_5/Narrative/Narrative_S05_E003";
    source.Write(fmt::format("builtin/{}.story", episode), "=== Start\nMia: Hello.\n-> Start\n");
    ASSERT_TRUE(BuildNow().Ok());
    // The compiled script keeps its path under builtin and takes the extension .bytes; parsing it
    // back checks that it can be loaded, not merely that it was written.
    const dialogue::VrellProgram asset = dialogue::VrellProgram::Parse(Read(fmt::format("{}.bytes", episode)));
    EXPECT_NE(asset.GetProgram().FindNode("Start"), nullptr);
    EXPECT_NE(asset.baseLocalisationStringTable.value_or("").find("Mia: Hello."), std::string::npos);
    EXPECT_EQ(asset.baseLocalizationId, "en");
    EXPECT_FALSE(Exists(fmt::format("{}.story", episode))) << "a script is compiled, not copied";
    EXPECT_EQ(BuildNow().built, 0) << "an unchanged script is not compiled again";

    source.Write(fmt::format("builtin/{}.story", episode), "=== Start\nMia: Hello.\n  -> Nowhere\n");
    const BuildReport report = BuildNow();
    ASSERT_EQ(report.problems.size(), 1U);
    EXPECT_EQ(report.problems[0].ToString(), (source.Path() / fmt::format("builtin/{}.story", episode)).string() +
                                                 ":3:6: There is no node named Nowhere");
}

}  // namespace
}  // namespace content
