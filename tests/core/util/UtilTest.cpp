/*
 * Checks the game's general helpers: conversions of text and enums, portrait lookup, list and
 * preference helpers, delayed calls on components and the wipe of local data. Conversions are run
 * through tables of input and expected result, with the odd inputs beside the plain ones. The rest
 * works on real files in the test's own folders, on preferences, or on objects whose routines
 * advance only when frames are stepped. Several cases build on the state left by the lines before
 * them, so counters and files have to be read in order.
 */
#include <set>

#include "base/Json.h"
#include "core/util/ComponentExtensions.h"
#include "core/util/Extensions.h"
#include "core/util/StoredPrefsEx.h"
#include "core/util/Util.h"
#include "engine/motion/Animation.h"
#include "engine/net/Http.h"
#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/SpriteLibrary.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using UtilTest = CoreTest;

TEST_F(UtilTest, TextsOfNumbersKeysAndAddresses) {
    // Only 1 to 3999 have a numeral: 1994 is M, CM, XC and IV. Zero, negatives and 4000 give an
    // empty text.
    const struct {
        int number;
        std::string_view roman;
    } romans[] = {{1994, "MCMXCIV"}, {3999, "MMMCMXCIX"}, {4, "IV"}, {4000, ""}, {0, ""}, {-3, ""}};
    for (const auto& test : romans) {
        EXPECT_EQ(Util::NumberToRoman(test.number), test.roman) << test.number;
    }
    // With decimals the number is rounded to two places. Without them it is rounded to a whole
    // one, so 1234567.891 ends in 568.
    EXPECT_EQ(Util::NumberToString(1234567.891, true), "1,234,567.89");
    EXPECT_EQ(Util::NumberToString(1234567.891, false), "1,234,568");
    // A Firebase key may not contain a dot, so each becomes "@".
    EXPECT_EQ(Util::ToFirebaseKey("hair.12.b"), "hair@12@b");
    EXPECT_EQ(Util::ToFirebaseKey(""), "");
    // The letter takes two bytes in UTF-8, so changing the case of the first byte alone would not
    // do.
    EXPECT_EQ(Util::MakeFirstLetterUpperCase("élodie"), "Élodie");
    EXPECT_EQ(Util::MakeFirstLetterUpperCase(""), "");
    // A space becomes %20 and not "+", a real plus is escaped, and the accented letter is written
    // as its two UTF-8 bytes.
    EXPECT_EQ(Util::MyEscapeURL("Ana María+1"), "Ana%20Mar%C3%ADa%2B1");
    EXPECT_EQ(Util::calcMD5(std::vector<std::uint8_t>{'a', 'b', 'c'}), "900150983CD24FB0D6963F7D28E17F72");
    AddContent("Data/Config.json", "abc");
    // The path has no extension, as for other resources. The file holds the same three bytes as
    // above, so the digest matches; a missing file gives an empty text.
    EXPECT_EQ(Util::calcFileMD5("Data/Config"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Util::calcFileMD5("Data/Missing"), "");
    EXPECT_TRUE(Util::isErrorHTTP(engine::HttpResult{engine::HttpOutcome::ProtocolError, 404, {}, {}}));
    EXPECT_FALSE(Util::isErrorHTTP(engine::HttpResult{engine::HttpOutcome::Success, 200, {}, {}}));
    EXPECT_EQ(Util::Clamp(12, 0, 10), 10);
}

TEST_F(UtilTest, StoriesNameOutfitsAndExpressionsInAnyCase) {
    // Names match in any case, and a numeral is taken as the enum's value, so "8" gives the value
    // 8. Unknown names, an empty text and a number too large for an int fall back to swimwear.
    const struct {
        std::string_view text;
        AvatarDress dress;
    } dresses[] = {{"daywear", AvatarDress::DAYWEAR},  {"DayWear2", AvatarDress::DAYWEAR2},
                   {"Event5", AvatarDress::EVENT5},    {"501", AvatarDress::WET},
                   {"8", static_cast<AvatarDress>(8)}, {"hotdog", AvatarDress::SWIMWEAR},
                   {"", AvatarDress::SWIMWEAR},        {"99999999999", AvatarDress::SWIMWEAR}};
    for (const auto& test : dresses) {
        EXPECT_EQ(Util::StringToAvatarDress(test.text), test.dress) << test.text;
    }
    // Numerals are not accepted here: "4" falls back to IDLE just like the unknown "grin".
    const struct {
        std::string_view text;
        AvatarExpresion expression;
    } expressions[] = {{"happy", AvatarExpresion::HAPPY},
                       {"Cts_Flirty", AvatarExpresion::CTS_FLIRTY},
                       {"none", AvatarExpresion::NONE},
                       {"grin", AvatarExpresion::IDLE},
                       {"4", AvatarExpresion::IDLE}};
    for (const auto& test : expressions) {
        EXPECT_EQ(Util::StringToExpression(test.text), test.expression) << test.text;
    }
    // Falling back is logged with the text that was not understood, so a story's typing error can
    // be found.
    EXPECT_TRUE(Logged("'grin'"));
    EXPECT_FALSE(Logged("'happy'"));
}

TEST_F(UtilTest, OutfitsTheWardrobeHasNoSectionForAreSwimwearBothWays) {
    // Values with no section, even ones outside the enum such as -1, become swimwear.
    const struct {
        AvatarDress dress;
        ClosetSection section;
    } toSection[] = {
        {AvatarDress::PARTYWEAR, ClosetSection::partywear},   {AvatarDress::EVENINGWEAR, ClosetSection::eveningwear},
        {AvatarDress::HEARTRATE2, ClosetSection::heartrate2}, {AvatarDress::EVENT1, ClosetSection::event1},
        {AvatarDress::EVENT5, ClosetSection::event5},         {AvatarDress::SWIMWEAR, ClosetSection::swimwear},
        {AvatarDress::NUDE, ClosetSection::swimwear},         {static_cast<AvatarDress>(19), ClosetSection::swimwear},
        {AvatarDress::WET, ClosetSection::swimwear},          {static_cast<AvatarDress>(-1), ClosetSection::swimwear}};
    for (const auto& test : toSection) {
        EXPECT_EQ(Util::AvatarDressToClosetSection(test.dress), test.section) << static_cast<int>(test.dress);
    }
    // The two directions are not exact inverses: WET becomes the swimwear section, and the wet
    // section becomes SWIMWEAR. A section that is no outfit, such as hair, gives SWIMWEAR as well.
    const struct {
        ClosetSection section;
        AvatarDress dress;
    } toDress[] = {
        {ClosetSection::partywear, AvatarDress::PARTYWEAR},   {ClosetSection::eveningwear, AvatarDress::EVENINGWEAR},
        {ClosetSection::heartrate2, AvatarDress::HEARTRATE2}, {ClosetSection::event3, AvatarDress::EVENT3},
        {ClosetSection::swimwear, AvatarDress::SWIMWEAR},     {ClosetSection::wet, AvatarDress::SWIMWEAR},
        {ClosetSection::nude, AvatarDress::SWIMWEAR},         {ClosetSection::hair, AvatarDress::SWIMWEAR}};
    for (const auto& test : toDress) {
        EXPECT_EQ(Util::DressTypeBySection(test.section), test.dress) << ClosetSectionName(test.section);
    }
}

// A picture whose size tells which of the candidates was found.
void WritePicture(const std::filesystem::path& file, int width, int height) {
    // Four bytes a pixel, all 255: opaque white. Only the size matters to the test.
    engine::render::Image image{{width, height}, std::vector<std::uint8_t>(std::size_t(width * height * 4), 255)};
    // A failed assertion returns from this helper only; the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(engine::render::SavePng(image, file));
}

// The candidates are added from the weakest to the strongest, so each step shows the new one
// taking over from the one before. The order of preference is the content's own picture, the
// captured one in the data folder, then the content's picture with a leading underscore.
TEST_F(UtilTest, APortraitIsTheBooksOwnThenTheCapturedOneThenTheFallback) {
    engine::ui::SpriteLibrary sprites{assets};
    const auto content = ContentFolder() / "Books/BooksData/sunvara_6/SnapshotsHD";
    const auto captured = host.DataFolder() / "Books/BooksData/sunvara_6/SnapshotsHD";
    std::filesystem::create_directories(content);
    std::filesystem::create_directories(captured);
    // A missing sprite counts as width 0, so a failed lookup shows up as a wrong number and not as
    // a null dereference.
    const auto width = [](const engine::ui::SpritePtr& sprite) { return sprite ? sprite->size.x : 0.0f; };

    EXPECT_EQ(Util::LoadMarovanPIC("sunvara_6", "nolan"), nullptr);
    EXPECT_TRUE(Logged("Not found Books/BooksData/sunvara_6/SnapshotsHD/_nolan_PIC"));
    WritePicture(content / "_nolan_PIC.png", 8, 8);
    // Mounted again so that the new file is found. The captured picture below needs no mount, as
    // it is read from the data folder directly.
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    EXPECT_EQ(width(Util::LoadMarovanPIC("sunvara_6", "nolan")), 8) << "the book's fallback";
    // The sides differ so that a swap of width and height would be noticed.
    WritePicture(captured / "Nolan_PIC.png", 16, 12);
    const engine::ui::SpritePtr photo = Util::LoadMarovanPIC("sunvara_6", "nolan");
    ASSERT_EQ(width(photo), 16) << "the captured picture, found in another letter case, beats the fallback";
    EXPECT_EQ(photo->size.y, 12);
    EXPECT_EQ(photo->pivot.x, 0);
    EXPECT_EQ(photo->pivot.y, 0);
    WritePicture(content / "nolan_PIC.png", 4, 4);
    assets.Mount(std::make_shared<engine::FolderSource>("builtin", ContentFolder()));
    EXPECT_EQ(width(Util::LoadMarovanPIC("sunvara_6", "nolan")), 4) << "the book's own picture wins";

    // The file exists but cannot be decoded, which gives null just like a missing one.
    ASSERT_TRUE(base::WriteFileAtomic(captured / "broken_PIC.png", "not a picture"));
    EXPECT_EQ(Util::LoadMarovanPhotoFromPersistentData("sunvara_6", "broken_PIC.png"), nullptr);
    EXPECT_EQ(Util::LoadMarovanPhotoFromPersistentData("sunvara_6", "ghost_PIC.png"), nullptr);
    WritePicture(host.DataFolder() / "outside.png", 2, 2);
    // Four steps up from the snapshots folder lead to the data folder, where the picture really
    // exists, so null here means that the path was refused.
    EXPECT_EQ(Util::LoadMarovanPhotoFromPersistentData("sunvara_6", "../../../../outside.png"), nullptr);
    EXPECT_EQ(Util::LoadMarovanPhotoFromPersistentData("../../..", "outside.png"), nullptr);
}

TEST_F(UtilTest, TheGameVersionNumberWeighsItsThreeParts) {
    // The parts weigh 100, 10 and 1: 1.12.3 gives 100 + 120 + 3 = 223. A fourth part is ignored,
    // while fewer than three parts or one that is no number gives 0.
    const struct {
        std::string_view version;
        int number;
    } cases[] = {{"1.4.2", 142}, {"1.12.3", 223}, {"2.0.1.7", 201}, {"1.4", 0}, {"1.x.2", 0}};
    for (const auto& test : cases) {
        host.SetApplicationVersion(std::string(test.version));
        EXPECT_EQ(Util::GetGameVersion(), test.number) << test.version;
    }
    EXPECT_TRUE(Logged("Invalid Game Version: 1.4"));
}

TEST_F(UtilTest, ListsShuffleMoveAndAnswerOutsideTheirRange) {
    std::set<int> firsts;
    // Fifty runs, so that a fair shuffle of two elements practically cannot leave the same one
    // first each time.
    for (int run = 0; run < 50; ++run) {
        std::vector<int> list{1, 2};
        Util::Shuffle(list, host);
        firsts.insert(list.front());
    }
    EXPECT_EQ(firsts, (std::set<int>{1, 2})) << "each element can end first";
    std::vector<int> one{7};
    Util::Shuffle(one, host);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> moved{1, 2, 3, 4};
    // The target index counts after the removal: taking out 1 leaves 2, 3, 4, and putting it back
    // at index 2 gives 2, 3, 1, 4.
    ExtensionMethod::Move(moved, 0, 2);
    EXPECT_EQ(moved, (std::vector<int>{2, 3, 1, 4}));
    // Index 4 is one past the end of four elements. Outside the range the answer is a null
    // pointer, inside it a pointer to the element.
    EXPECT_EQ(Util::TryGetValue(moved, 4), nullptr);
    EXPECT_EQ(Util::TryGetValue(moved, -1), nullptr);
    EXPECT_EQ(*Util::TryGetValue(moved, 3), 4);
    EXPECT_TRUE(ExtensionMethod::NotContains(moved, 9));
    EXPECT_TRUE(ComponentExtensions::NotContains("sunvara_6", "_7"));
}

TEST_F(UtilTest, BooleanPreferencesAreOneOrAMissingKey) {
    StoredPrefsEx::Set("ClosetSeen-hair", true);
    EXPECT_EQ(preferences.GetInt("ClosetSeen-hair"), 1);
    EXPECT_TRUE(StoredPrefsEx::Get("ClosetSeen-hair"));
    // False is stored by removing the key, so a flag never set and one switched off look the same.
    StoredPrefsEx::Set("ClosetSeen-hair", false);
    EXPECT_FALSE(preferences.HasKey("ClosetSeen-hair"));
    EXPECT_TRUE(StoredPrefsEx::Not("ClosetSeen-hair"));
    preferences.SetInt("zero", 0);
    // A key that exists with the value 0 also counts as not set.
    EXPECT_FALSE(StoredPrefsEx::IsSet("zero"));
}

TEST_F(UtilTest, TimedCallsRunAsTheComponentsRoutinesAndChildrenCanBeCleared) {
    engine::Object& root = engine::Object::Create("List");
    auto& owner = root.AddComponent<engine::Component>();
    int calls = 0;
    ComponentExtensions::DoAfterSeconds(owner, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "no delay: at once";
    ComponentExtensions::DoAfterSeconds(owner, 0.5, [&] { ++calls; });
    // Adds ten so that the sum tells this call from the timed ones.
    ComponentExtensions::DoOnEndOfFrame(owner, [&] { calls += 10; });
    // An empty callback is accepted and must not be called when the delay ends.
    ComponentExtensions::DoAfterSeconds(owner, 0.5, nullptr);
    Frames(1);
    // One from the immediate call and ten from the end of the frame; the half second is not over
    // yet.
    EXPECT_EQ(calls, 11);
    Frames(40);
    EXPECT_EQ(calls, 12);
    ComponentExtensions::DoAfterSeconds(owner, 0.5, [&] { ++calls; });
    // Disabling the component before the half second is over ends its pending call, so the count
    // stays at 12.
    owner.SetEnabled(false);
    Frames(40);
    EXPECT_EQ(calls, 12) << "a disabled component's calls end";

    engine::Object& keep = engine::Object::Create("Template", &root);
    engine::Object::Create("Row1", &root);
    engine::Object::Create("Row2", &root);
    // Removes both rows but spares the object given as the second argument. The children are
    // counted only after a frame, and a null parent is accepted below.
    Util::DeleteChilds(&root, &keep);
    Util::DeleteChilds(nullptr);
    Frames(1);
    ASSERT_EQ(root.ChildCount(), 1u);
    EXPECT_EQ(root.Child(0).Name(), "Template");
    EXPECT_TRUE(U::SceneIs(""));
}

TEST_F(UtilTest, AnAnimationCallsBackWhenItsClipEndsAndAtOnceWithoutPlayerOrClip) {
    AddContent("Fx/Grow.clip.xml",
               R"(<clip length="0.5"><curve property="scale"><key time="0" value="0"/><key time="0.5" value="1"/>)"
               R"(</curve></clip>)");
    engine::Object& root = engine::Object::Create("Panel");
    auto& owner = root.AddComponent<engine::Component>();
    int done = 0;
    // With no player to wait for, the callback runs inside the call itself, so code that waits on
    // an animation never hangs.
    ComponentExtensions::DoAfterAnimation(owner, "Grow", 1, [&] { ++done; });
    EXPECT_EQ(done, 1) << "no player: called back at once";
    EXPECT_TRUE(Logged("Animation Grow not found in Panel"));

    auto& player = root.AddComponent<engine::motion::Animation>();
    // Kept from starting by itself, so any playing seen below was started by the helper.
    player.playAutomatically = false;
    player.AddClip("Grow", engine::motion::AnimationClip::Load("Fx/Grow"));
    ComponentExtensions::DoAfterAnimation(owner, "Missing", 1, [&] { ++done; });
    EXPECT_EQ(done, 2) << "no such clip: called back at once, nothing played";
    EXPECT_FALSE(player.IsPlaying());
    ComponentExtensions::DoAfterAnimation(owner, "Missing", 1, nullptr);

    // Would add 100 if it still ran. Starting the animation cancels the component's earlier timed
    // calls, so the count stays small.
    ComponentExtensions::DoAfterSeconds(owner, 0.2, [&] { done += 100; });
    ComponentExtensions::DoAfterAnimation(
        owner, &player, "Grow", 1, [&] { ++done; }, 0.1f);
    // The clip's first key sets the scale to 0, and this is applied right away, before the 0.1 s
    // delay has passed.
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 0) << "sampled at once";
    Frames(30);
    EXPECT_EQ(done, 2) << "the delay and the clip take 0.6 s, and the earlier timed call was cancelled";
    Frames(10);
    EXPECT_EQ(done, 3);
    // The last key's value stays once the clip has ended.
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 1);

    // A speed of -1 plays from the last key to the first, so the scale falls from 1, and the
    // callback still comes at the end.
    ComponentExtensions::DoAfterAnimation(owner, &player, "Grow", -1, [&] { ++done; });
    Frames(2);
    EXPECT_LT(root.GetTransform().LocalScale().x, 1) << "backwards from its end";
    Frames(40);
    EXPECT_EQ(done, 4);
}

TEST_F(UtilTest, TheLocalDataWipeRemovesEveryFileAndGoesOnPastAFailure) {
    // Everything here is to be removed except keep.txt, which shows that the wipe goes by known
    // names and does not empty the whole Data folder.
    for (const char* file : {"Data/savegame.dat", "Data/savegame.json", "Data/vars.dat", "Data/backup_vars.json",
                             "Data/pending.dat", "AssetBundleInfo/a/b.json", "Data/keep.txt"}) {
        ASSERT_TRUE(base::WriteFileAtomic(host.DataFolder() / file, "x"));
    }
    ASSERT_TRUE(base::WriteFileAtomic(host.CacheFolder() / "AssetBundleCache/p.bin", "x"));
    // A folder where a save file belongs cannot be deleted as a file: the wipe logs it and carries on.
    std::filesystem::create_directories(host.DataFolder() / "Data/inbox.dat/inner");
    preferences.SetInt("QORM2_Lives", 2);
    Util::DeleteLocalData();
    for (const char* file : {"Data/savegame.dat", "Data/savegame.json", "Data/vars.dat", "Data/backup_vars.json",
                             "Data/pending.dat", "AssetBundleInfo"}) {
        // The bundle information is checked as a folder: it goes with everything below it, not
        // just its files.
        EXPECT_FALSE(std::filesystem::exists(host.DataFolder() / file)) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(host.CacheFolder() / "AssetBundleCache"));
    EXPECT_TRUE(std::filesystem::exists(host.DataFolder() / "Data/keep.txt"));
    EXPECT_FALSE(preferences.HasKey("QORM2_Lives"));
    // The folder named inbox.dat is not empty, which is what makes the deletion fail; the removals
    // and the log line checked around it show that the wipe still ran through.
    EXPECT_TRUE(Logged("Cannot delete"));
    EXPECT_TRUE(Logged("--- DeleteLocalData: starting AssetBundleInfo and AssetBundleCache deletion"));
}

}  // namespace
}  // namespace core::testing
