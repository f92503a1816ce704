/*
 * Builds books from small kits, drawings and cast descriptions in temporary folders, then reads
 * the output back as JSON, XML, pictures and skeletons to see that the avatars match what was
 * drawn. The fixture writes a complete small book, and a test changes some of its files and calls
 * BuildBook, more than once where rebuilding is the point. A separate table checks the wardrobe
 * rules without a build. The last test builds real books from the source tree and holds their
 * avatars to the names, poses and portraits that are looked up.
 */
#include <array>
#include <map>
#include <set>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "avatars/looks/AvatarDress.h"
#include "avatars/looks/AvatarExpresion.h"
#include "base/Enum.h"
#include "base/Files.h"
#include "base/Json.h"
#include "base/Text.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "tests/content/FaultCase.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/content/builder/Builder.h"
#include "tools/content/builder/Image.h"
#include "tools/content/builder/Looks.h"
#include "tools/content/builder/WardrobeCheck.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using engine::skeleton::SkeletonData;

// A kit of two parts and an outfit: a body on the root and a mouth on the head that changes with the expression.
// One unit is one pixel, and the pages are small enough that the outfit cannot join the body's page.
constexpr const char* KIT = R"({
  "frame": {"width": 100, "height": 200}, "scale": 1, "pageSize": 128,
  "portrait": [20, 20, 60], "face": [30, 40, 40],
  "bones": [{"name": "root", "at": [50, 200]}, {"name": "head", "parent": "root", "at": [50, 60]}],
  "slots": [{"name": "body", "bone": "root"}, {"name": "outfit", "bone": "root"},
            {"name": "mouth", "bone": "head", "expression": true}],
  "expressions": ["idle", "happy"],
  "outfits": ["daywear"],
  "cast": {"normal": {"body": "body@{tone}", "mouth": "mouth_{expression}"}, "outfit": {"outfit": "{outfit}"}}
})";

// The option is repeated for each tone, with {tone} filled in throughout, so it gives skin/plain
// and skin/dark. The word after @ picks the entry of that name in body.variants.json.
constexpr const char* PLAYER = R"({"bodies": ["1"], "options": [
  {"skin": "skin/{tone}", "icon": "skin.{tone}", "for": {"tone": ["plain", "dark"]}, "wear": {"body": "body@{tone}"}}
]})";

// The skeleton posed by one animation at a time, from the setup pose.
engine::skeleton::Skeleton PosedAt(const std::shared_ptr<const SkeletonData>& data, const std::string& animation,
                                   float time) {
    // A new skeleton for each call, so nothing is left over from an animation posed before. The
    // name must be one the data has, since the animation found is dereferenced at once.
    engine::skeleton::Skeleton skeleton(data);
    skeleton.SetToSetupPose();
    engine::skeleton::ApplyAnimation(*data->FindAnimation(animation), skeleton, time, 1);
    return skeleton;
}

// A still picture freezes an expression at its first frame, and the skeleton eases from one expression into the
// next by itself: so each expression shows its face at once, with its pictures and its bones already moved as
// far as a moment later.
void ExpectEachExpressionHeldFromItsFirstFrame(const std::shared_ptr<const SkeletonData>& data) {
    constexpr float LATER = 0.2f;
    for (const engine::skeleton::Animation& animation : data->animations) {
        // The other animations, such as the entrance, are meant to move and are left out.
        if (!animation.name.starts_with("Expresiones/")) continue;
        SCOPED_TRACE(animation.name);
        const engine::skeleton::Skeleton first = PosedAt(data, animation.name, 0);
        const engine::skeleton::Skeleton later = PosedAt(data, animation.name, LATER);
        for (std::size_t bone = 0; bone < data->bones.size(); ++bone) {
            // The binding goes by the order of the bone's members, while the later pose is read by
            // name.
            const auto& [position, rotation, scale] = first.Bone(static_cast<int>(bone));
            const auto& moved = later.Bone(static_cast<int>(bone));
            // The tolerances leave room for slight motion during the interval; an expression that
            // was still easing into its pose would go beyond them.
            EXPECT_NEAR(rotation, moved.rotation, 0.5) << data->bones[bone].name;
            EXPECT_NEAR(position.y, moved.position.y, 0.25) << data->bones[bone].name;
            EXPECT_NEAR(scale.y, moved.scale.y, 0.01) << data->bones[bone].name;
        }
        for (std::size_t slot = 0; slot < data->slots.size(); ++slot) {
            // Pictures are switched and not blended, so they have to match exactly.
            EXPECT_EQ(first.Slot(static_cast<int>(slot)).attachment, later.Slot(static_cast<int>(slot)).attachment)
                << data->slots[slot].name;
        }
    }
}

// The introduction's third shot plays "CTS_LevelIn" once, alone and without mixing: the figure starts from where
// it rests, so that nothing jumps, takes a step, sways and turns, and settles with its bones back at rest but where
// the step took it, with the introduction's knowing face throughout.
void ExpectAnEntrance(const std::shared_ptr<const SkeletonData>& data) {
    const engine::skeleton::Animation* entrance = data->FindAnimation("CTS_LevelIn");
    // A failed assertion returns from this helper alone; the test that called it goes on with its
    // other checks.
    ASSERT_NE(entrance, nullptr);
    EXPECT_GE(entrance->duration, 1);
    EXPECT_LE(entrance->duration, 2);
    engine::skeleton::Skeleton rest(data);
    rest.SetToSetupPose();
    const engine::skeleton::Skeleton start = PosedAt(data, "CTS_LevelIn", 0);
    const engine::skeleton::Skeleton middle = PosedAt(data, "CTS_LevelIn", entrance->duration / 2);
    const engine::skeleton::Skeleton end = PosedAt(data, "CTS_LevelIn", entrance->duration);
    const int root = data->FindBone("root");
    ASSERT_GE(root, 0);
    // The step may go to either side, so its length is what counts.
    EXPECT_GT(std::abs(end.Bone(root).position.x - rest.Bone(root).position.x), 5) << "it steps in";
    bool swayed = false;
    for (std::size_t bone = 0; bone < data->bones.size(); ++bone) {
        const std::string& name = data->bones[bone].name;
        if (name == "brows" || name == "eyes") continue;  // the face's, held from the start
        const int index = static_cast<int>(bone);
        // One bone turned by more than 1 at half time is enough; the others may stay still.
        swayed = swayed || std::abs(middle.Bone(index).rotation - rest.Bone(index).rotation) > 1;
        // At the start position, rotation and scale are all compared with the rest pose, since any
        // difference would show as a jump. At the end only the rotation is, because the step
        // leaves the figure in another place.
        EXPECT_NEAR(start.Bone(index).position.x, rest.Bone(index).position.x, 0.01) << name;
        EXPECT_NEAR(start.Bone(index).position.y, rest.Bone(index).position.y, 0.01) << name;
        EXPECT_NEAR(start.Bone(index).rotation, rest.Bone(index).rotation, 0.01) << name;
        EXPECT_NEAR(start.Bone(index).scale.x, rest.Bone(index).scale.x, 0.001) << name;
        EXPECT_NEAR(end.Bone(index).rotation, rest.Bone(index).rotation, 0.01) << name;
    }
    EXPECT_TRUE(swayed) << "it sways and turns on the way";
    const int mouth = data->FindSlot("mouth");
    ASSERT_GE(mouth, 0);
    EXPECT_EQ(start.Slot(mouth).attachment, "mouth_cts_flirty");
    EXPECT_EQ(end.Slot(mouth).attachment, "mouth_cts_flirty");
}

// The drawing has the size of the kit's frame, 100 by 200, so the coordinates given here are frame
// coordinates, with y down. The fill is the red that the body's variants replace.
std::string Rect(double x, double y, double width, double height) {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200">)"
                       R"(<rect x="{}" y="{}" width="{}" height="{}" fill="#FF0000"/></svg>)",
                       x, y, width, height);
}

class AvatarBuildTest : public ::testing::Test {
protected:
    // Lays out a whole book: the kit and the player's options shared at the top, the drawings
    // under art/characters, and the book with its cast in packages/book. Tests write over single
    // files of it before they build.
    void SetUp() override {
        shared.Write("looks/kit.json", KIT);
        shared.Write("looks/player.json", PLAYER);
        shared.Write("art/characters/body.svg", Rect(30, 100, 40, 100));
        // The plain variant leaves the drawing as it is; the dark one swaps its red for #330000,
        // the colour the page is later checked for.
        shared.Write("art/characters/body.variants.json", R"({"plain": {}, "dark": {"#FF0000": "#330000"}})");
        shared.Write("art/characters/mouth_idle.svg", Rect(44, 66, 12, 4));
        shared.Write("art/characters/mouth_happy.svg", Rect(42, 64, 16, 6));
        // The outfit is 90 wide and 60 high, the body 40 by 100. Side by side they need 130 and
        // stacked 160, both more than the page's 128, which forces a second page.
        shared.Write("art/characters/daywear.svg", Rect(5, 100, 90, 60));
        book = shared.Path() / "packages" / "book";
        shared.Write("packages/book/looks/cast.json",
                     R"({"avatars": "skeletal", "members": {"ana": {"tone": "dark"}}})");
    }

    // Each call builds into the same folder with the same options, so a second call in a test is a
    // rebuild on top of the first, and its count of built outputs shows what was redone.
    BuildReport BuildBook() { return Build(book, out.Path(), {1, "stamp", shared.Path()}); }

    // A file that is missing reads as an empty text and does not fail by itself, so tests must
    // look for content or check that the text is not empty.
    std::string Read(const std::string& relative) const {
        return base::ReadFile(out.Path() / "Books/BooksData/book" / relative).value_or("");
    }

    // GoogleTest makes a new fixture for each test, so sources and output both start out empty and
    // no test sees another's files.
    base::testing::TemporaryFolder shared;
    base::testing::TemporaryFolder out;
    fs::path book;
};

TEST_F(AvatarBuildTest, CutsEachPartToItsBoundsAndHangsItOnItsBone) {
    const BuildReport report = BuildBook();
    // The message after the assertion is evaluated only when it fails, so front is not called on
    // the empty list of a good build.
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    const base::Json json = base::Json::Parse(Read("Avatars/Skeletons/ana/ana.json"));
    EXPECT_EQ(json.GetString("atlas"), "ana_Atlas");

    struct Expected {
        const char* skin;
        const char* slot;
        const char* attachment;
        double x, y, width, height;  // offset from the bone, y up, and size in units
    };
    // Each offset runs from the bone to the centre of the drawing, with y turned upwards. The body
    // spans y 100 to 200, so its centre is at 150 and the root at 200 gives 50. The idle mouth
    // spans 66 to 70, centre 68, and the head at 60 gives -8; the happy one has its centre at 67
    // and gives -7. The outfit's centre at 130 gives 70.
    const Expected cases[] = {
        {"normal", "body", "body", 0, 50, 40, 100},
        {"normal", "mouth", "mouth_idle", 0, -8, 12, 4},
        {"normal", "mouth", "mouth_happy", 0, -7, 16, 6},
        {"daywear", "outfit", "outfit", 0, 70, 90, 60},
    };
    // The map points into json, which must stay alive and unchanged while the pointers are used.
    std::map<std::string, const base::Json*> skins;
    for (const base::Json& skin : json["skins"].Items()) skins[skin.GetString("name")] = &skin;
    ASSERT_EQ(skins.size(), 2u);
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.attachment);
        // Asserted before the lookup, because the map's index operator would add a null pointer
        // for a missing skin and the next line would follow it.
        ASSERT_TRUE(skins.contains(expected.skin));
        const base::Json& attachment = (*skins[expected.skin])["attachments"][expected.slot][expected.attachment];
        EXPECT_DOUBLE_EQ(attachment.GetDouble("x"), expected.x);
        EXPECT_DOUBLE_EQ(attachment.GetDouble("y"), expected.y);
        EXPECT_DOUBLE_EQ(attachment.GetDouble("width"), expected.width);
        EXPECT_DOUBLE_EQ(attachment.GetDouble("height"), expected.height);
        // The third number of a region is its width in page pixels, equal to the width in units
        // because the kit's scale is 1.
        EXPECT_EQ(attachment["region"][2].AsInt64(), static_cast<std::int64_t>(expected.width));
    }
    // The body's pictures share a page; the outfit, which no longer fits there, has one of its own.
    EXPECT_EQ((*skins["normal"])["attachments"]["mouth"]["mouth_happy"].GetString("page"), "1");
    EXPECT_EQ((*skins["daywear"])["attachments"]["outfit"]["outfit"].GetString("page"), "2");
    ASSERT_EQ(json["pages"].Size(), 2u);
    const Image page = Image::DecodePng(Read("Avatars/Skeletons/ana/SP/1.png"));
    // Pages are named from 1 but listed from 0, so 1.png belongs to the first entry.
    EXPECT_EQ(page.Width(), json["pages"][0].GetInt("width"));
    const base::Json& region = (*skins["normal"])["attachments"]["body"]["body"]["region"];
    // Samples one pixel inside the corner of the body's region, away from its edge. The 0x33 shows
    // that the dark variant was drawn.
    EXPECT_EQ(page.Straight(static_cast<int>(region[0].AsInt64()) + 1, static_cast<int>(region[1].AsInt64()) + 1),
              (std::array<std::uint8_t, 4>{0x33, 0, 0, 0xFF}))
        << "the member's tone";
}

TEST_F(AvatarBuildTest, TheRuntimeStandsTheFigureWhereTheKitDrewIt) {
    ASSERT_TRUE(BuildBook().Ok());
    std::string error;
    // On failure the parse gives nothing and leaves the reason in error, which the assertion
    // prints.
    const auto data = SkeletonData::Parse(Read("Avatars/Skeletons/ana/ana.json"), error);
    ASSERT_TRUE(data) << error;
    for (const char* animation : {"idle", "Expresiones/idle_EX", "Expresiones/happy_EX", "snapshot", "steam"}) {
        EXPECT_NE(data->FindAnimation(animation), nullptr) << animation;
    }
    engine::skeleton::Skeleton skeleton(data);
    // The outfit is in a skin of its own, so both skins are set. Setup pose and world transforms
    // follow, and the checks below read the result of all three steps.
    ASSERT_TRUE(skeleton.SetSkins({"normal", "daywear"}));
    skeleton.SetToSetupPose();
    skeleton.UpdateWorld();
    // Skeleton space has its origin at the feet, y up: the body stood from frame y 100 to 200, x 30 to 70.
    const int body = data->FindSlot("body");
    const auto* attachment = skeleton.AttachmentOf(body);
    ASSERT_NE(attachment, nullptr);
    const auto corners = attachment->Corners();
    // The first corner is the top left one. In the frame it is at 30, 100 and the root at 50, 200,
    // so in skeleton space it comes out at 30 - 50 = -20 and 200 - 100 = 100.
    const engine::Vec2 topLeft = skeleton.BoneWorld(data->slots[static_cast<std::size_t>(body)].bone).Apply(corners[0]);
    EXPECT_FLOAT_EQ(topLeft.x, -20);
    EXPECT_FLOAT_EQ(topLeft.y, 100);
    EXPECT_EQ(skeleton.AttachmentOf(data->FindSlot("mouth"))->name, "mouth_idle");

    // No skins are set on this skeleton, so the check reads the picture's name from the slot and
    // does not ask for the attachment.
    const engine::skeleton::Skeleton happy = PosedAt(data, "Expresiones/happy_EX", 0);
    EXPECT_EQ(happy.Slot(data->FindSlot("mouth")).attachment, "mouth_happy");
    // Both poses are taken at time 0, so the difference comes from the expressions and not from
    // motion.
    EXPECT_NE(happy.Bone(data->FindBone("head")).rotation,
              PosedAt(data, "Expresiones/idle_EX", 0).Bone(data->FindBone("head")).rotation)
        << "the head turns with the face from the first frame";
    ExpectEachExpressionHeldFromItsFirstFrame(data);
}

TEST_F(AvatarBuildTest, MakesTemplatesPicturesAndIconsAndRedoesOnlyWhatAPartChanged) {
    const BuildReport first = BuildBook();
    ASSERT_TRUE(first.Ok()) << first.problems.front().ToString();
    EXPECT_NE(Read("Avatars/Avatar_ana.xml").find(R"(<AvatarMarovan key="ana" bookKey="book"/>)"), std::string::npos);
    EXPECT_NE(Read("Avatars/Avatar_Player.xml").find("Skeletons/Player/Player\""), std::string::npos);
    EXPECT_EQ(Image::DecodePng(Read("SnapshotsHD/ana_PIC.png")).Width(), 512);
    EXPECT_EQ(Image::DecodePng(Read("Navigation/ana_Nav.png")).Height(), 512) << "the villa map asks for ANA_Nav";
    const Image idle = Image::DecodePng(Read("Snapshots/ana_IDLE_DAYWEAR.png"));
    EXPECT_EQ(idle.Width(), 192) << "the story's top bar asks for the member at rest in the scene's outfit";
    // Two members' faces could both exist and still be wrong, so the files are compared: equal
    // bytes would mean that the expression did not reach the picture.
    EXPECT_NE(Read("Snapshots/ana_HAPPY_DAYWEAR.png"), Read("Snapshots/ana_IDLE_DAYWEAR.png"))
        << "and for the member's face in each expression";
    const base::Json icons = base::Json::Parse(Read("Closet/atlas.json"));
    EXPECT_TRUE(icons["sprites"].Contains("skin.plain"));
    EXPECT_TRUE(icons["sprites"].Contains("skin.dark"));

    // Nothing changed since the first build, so nothing may be made again.
    EXPECT_EQ(BuildBook().built, 0);
    // The outfit is redrawn 10 narrower and no other source is touched, so just the outputs that
    // show it are due.
    shared.Write("art/characters/daywear.svg", Rect(10, 100, 80, 60));
    const BuildReport changed = BuildBook();
    ASSERT_TRUE(changed.Ok());
    EXPECT_EQ(changed.built, 3)
        << "the member's skeleton, pictures and portraits in that outfit, not the player's or the templates";

    // A book whose villa map shows another book's faces puts its faces there.
    shared.Write("packages/book/looks/cast.json",
                 R"({"avatars": "skeletal", "mapBook": "first", "members": {"ana": {"tone": "dark"}}})");
    // The map picture goes to the folder of the book named by mapBook, here "first", although that
    // book has no sources in this test.
    ASSERT_TRUE(BuildBook().Ok());
    EXPECT_TRUE(fs::exists(out.Path() / "Books/BooksData/first/Navigation/ana_Nav.png"));
}

// The overlay numbers of each picture of the layered model.
void OverlayNumbers(const base::Json& json, std::set<int>& numbers) {
    // Walks the whole model and does not rely on its layout: an object whose path runs through an
    // overlay folder gives its index, and the search goes on into its members. The set folds
    // together the repeats found under several skins.
    if (json.IsObject() && json.GetString("path").find("/overlay/") != std::string::npos) {
        numbers.insert(json.GetInt("index"));
    }
    if (json.IsArray()) {
        for (const base::Json& item : json.Items()) OverlayNumbers(item, numbers);
    } else if (json.IsObject()) {
        for (const auto& [key, member] : json.Members()) OverlayNumbers(member, numbers);
    }
}

TEST_F(AvatarBuildTest, ALayeredBookGetsExportsAndFallbackPictures) {
    std::string kit = KIT;
    // The last closing brace is that of the outermost object, so the overlays become one more
    // member of the kit, which is why the inserted text starts with a comma.
    kit.insert(kit.rfind('}'), R"(, "overlays": {"paint": {"outfit": "paint"}, "wet": {"outfit": "wet"}})");
    shared.Write("looks/kit.json", kit);
    shared.Write("art/characters/paint.svg", Rect(40, 100, 20, 20));
    shared.Write("art/characters/wet.svg", Rect(40, 120, 20, 20));
    shared.Write("packages/book/looks/cast.json", R"({"avatars": "layered", "members": {"ana": {"tone": "dark"}}})");
    const BuildReport report = BuildBook();
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    const base::Json exported = base::Json::Parse(Read("Avatars/Photoshop/ana/ana.json"));
    const base::Json& body = exported["skins"]["normal"]["body"]["figure_body"];
    // The folder of the images and the picture's name are joined as they stand, so the separator
    // has to come from one of them.
    EXPECT_EQ(exported["skeleton"].GetString("images") + body.GetString("name"), "ana/figure/body");
    EXPECT_DOUBLE_EQ(body.GetDouble("width"), 40);
    EXPECT_TRUE(exported["skins"]["normal"]["mouth"].Contains("face_mouth_happy"));
    const base::Json atlas = base::Json::Parse(Read("Avatars/Photoshop/ana/figure/atlas.json"));
    EXPECT_TRUE(atlas["sprites"].Contains("body"));
    EXPECT_FALSE(Read("Avatars/Photoshop/player/player.json").empty());
    EXPECT_FALSE(Read("SnapshotsHD/_ana_PIC.png").empty()) << "captured pictures replace these";
    EXPECT_FALSE(Read("Navigation/_ana_Nav.png").empty());
    // The layered import makes the character: its model beside the export, its images in the template.
    EXPECT_NE(Read("Avatars/Avatar_ana.xml").find(R"(<PhotoshopAvatarMarovan key="ana" bookKey="book"/>)"),
              std::string::npos);
    EXPECT_NE(Read("Avatars/Avatar_ana.xml").find("Avatars/Photoshop/ana/ana_Character"), std::string::npos);
    EXPECT_FALSE(Read("Avatars/Photoshop/ana/ana_Character.json").empty());
    EXPECT_NE(Read("Avatars/Avatar_Player.xml").find("<PhotoshopAvatarPlayer"), std::string::npos);
    // The import sorts the player's pictures into one skin per tone, and the character finds each image by its
    // place among objects whose names must differ.
    const base::Json model = base::Json::Parse(Read("Avatars/Photoshop/player/player_Character.json"));
    std::set<std::string> tones;
    for (const base::Json& skin : model["skins"].Items()) tones.insert(skin.GetString("name"));
    // In the layered model the skins carry the bare tone, without the skin/ that the options put
    // before it.
    EXPECT_EQ(tones, (std::set<std::string>{"dark", "plain"}));
    // The wardrobe's default overlay choice is "1", which must show none.
    std::set<int> overlays;
    OverlayNumbers(model, overlays);
    // Two overlays are in the kit, so with 1 left free they are numbered 2 and 3.
    EXPECT_EQ(overlays, (std::set<int>{2, 3}));
    for (const char* avatar : {"Avatars/Avatar_ana.xml", "Avatars/Avatar_Player.xml"}) {
        const std::string xml = Read(avatar);
        std::set<std::string> names;
        for (std::size_t at = xml.find("<object name=\""); at != std::string::npos;
             at = xml.find("<object name=\"", at + 1)) {
            // The text searched for is 14 characters long, so this is where the name itself
            // begins; it ends at the next quotation mark.
            const std::size_t start = at + 14;
            // Inserting a name the set already holds reports false, which fails the check on a
            // repeated name.
            EXPECT_TRUE(names.insert(xml.substr(start, xml.find('"', start) - start)).second) << avatar;
        }
    }
}

// The layered character switches a tone's body on layer by layer and ends a layer's pass at its first picture
// drawn for another body, so a body layer that held both bodies' figures would leave the second body without
// arms and legs. The wardrobe stores the bodies as "0" (or "_", nothing chosen) and "1", whatever their drawings
// are called.
TEST_F(AvatarBuildTest, EachBodyOfTheLayeredPlayerStandsInBodyLayersOfItsOwn) {
    std::string kit = KIT;
    kit.insert(kit.rfind('}'), R"(, "overlays": {"wet": {"outfit": "wet_{body}"}})");
    shared.Write("looks/kit.json", kit);
    shared.Write("packages/book/looks/cast.json",
                 R"({"avatars": "layered", "members": {"ana": {"tone": "dark", "body": "1"}}})");
    // Each pair goes from the stored body to the word used in the drawings: stored "0" wears
    // body_1 and stored "1" wears body_2.
    shared.Write("looks/player.json", R"({"bodies": {"0": "1", "1": "2"}, "options": [
      {"skin": "skin/{tone}", "for": {"tone": ["plain", "dark"]}, "wear": {"body": "body_{body}@{tone}"}}]})");
    for (const char* body : {"1", "2"}) {
        // One side is made a string so that the text is compared and not the addresses of two
        // literals.
        const bool first = body == std::string("1");
        // The second body is drawn wider, 48 against 40, and so is its overlay, which keeps the
        // pictures of the two bodies different.
        shared.Write(fmt::format("art/characters/body_{}.svg", body), Rect(30, 100, first ? 40 : 48, 100));
        shared.Write(fmt::format("art/characters/wet_{}.svg", body), Rect(30, 100, first ? 10 : 12, 10));
        shared.Write(fmt::format("art/characters/body_{}.variants.json", body),
                     R"({"plain": {}, "dark": {"#FF0000": "#330000"}})");
    }
    const BuildReport report = BuildBook();
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    const base::Json model = base::Json::Parse(Read("Avatars/Photoshop/player/player_Character.json"));
    ASSERT_EQ(model["skins"].Items().size(), 2U);
    for (const base::Json& skin : model["skins"].Items()) {
        SCOPED_TRACE(skin.GetString("name"));
        std::set<int> bodies;
        for (const base::Json& layer : skin["body"].Items()) {
            std::set<int> drawnFor;
            for (const base::Json& sprite : layer["sprites"].Items()) drawnFor.insert(sprite.GetInt("bodyType"));
            // Exactly one body per layer rules out both a mixed layer and one without pictures.
            EXPECT_EQ(drawnFor.size(), 1U) << layer.GetString("name") << " mixes the bodies' pictures";
            bodies.insert(drawnFor.begin(), drawnFor.end());
        }
        // Each tone must have layers for both bodies, and they are numbered as the wardrobe stores
        // them, 0 and 1, not as the drawings are called.
        EXPECT_EQ(bodies, (std::set<int>{0, 1}));
    }
    // An overlay drawn for each body keeps both pictures.
    const base::Json exported = base::Json::Parse(Read("Avatars/Photoshop/player/player.json"));
    // The kit has a single overlay, which gets number 2, and its two pictures are those of the two
    // bodies.
    EXPECT_EQ(exported["skins"]["wet"]["overlay2"].Size(), 2U);

    // The same sources are now built as skeletons, where each body gets an avatar of its own. The
    // first keeps the plain name, and the second is marked with its stored number.
    shared.Write("packages/book/looks/cast.json",
                 R"({"avatars": "skeletal", "members": {"ana": {"tone": "dark", "body": "1"}}})");
    ASSERT_TRUE(BuildBook().Ok());
    EXPECT_NE(Read("Avatars/Avatar_Player.xml").find("Skeletons/Player/Player\""), std::string::npos);
    EXPECT_NE(Read("Avatars/Avatar_Player_Body1.xml").find("Skeletons/Player/Player_Body1\""), std::string::npos);
}

TEST_F(AvatarBuildTest, TheKitsPartsAreDrawnIntoAvatarsNotBuiltAsSprites) {
    shared.Write("art/icons/star.svg", Rect(0, 0, 10, 10));
    // Here the shared folder is itself what gets built, and no separate shared folder is given.
    // Its icon becomes a sprite, while the drawings in art/characters must not.
    const BuildReport report = Build(shared.Path(), out.Path(), {1, "stamp", {}});
    ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
    EXPECT_TRUE(fs::exists(out.Path() / "icons/star.png"));
    EXPECT_FALSE(fs::exists(out.Path() / "characters/body_plain.png"));
}

TEST_F(AvatarBuildTest, ADescriptionFaultStopsTheBuildAtItsPlace) {
    const testing::FaultCase cases[] = {
        {"UnknownSlot", R"({"avatars": "skeletal", "members": {"ana": {"wear": {"hat": "x"}}}})", 1, "no slot"},
        {"MissingWord", R"({"avatars": "skeletal", "members": {"ana": {}}})", 0, "\"tone\""},
        {"UnknownKind", R"({"avatars": "painted", "members": {}})", 1, "skeletal"},
    };
    for (const testing::FaultCase& test : cases) {
        SCOPED_TRACE(test.name);
        shared.Write("packages/book/looks/cast.json", test.text);
        const BuildReport report = BuildBook();
        // Asserted, since the lines below read the first problem and there has to be one.
        ASSERT_FALSE(report.Ok());
        EXPECT_EQ(report.problems.front().line, test.line);
        EXPECT_NE(report.problems.front().message.find(test.mentioning), std::string::npos)
            << report.problems.front().ToString();
    }
}

TEST(WardrobeCheckTest, EveryNameTheWardrobeGivesNeedsWhatItNames) {
    // The skins the wardrobe can draw on, named by section and item. A name in the book
    // information passes when it leads to one of these: hair 1 with tint brown leads to "hair/hair
    // 1 brown", and earrings 2 to "earring/earring2".
    const std::vector<SkinPlan> skins = {
        {"skin/plain", {}},       {"hair/hair 1 brown", {}},    {"swimwear/swimwear1", {}}, {"earring/earring2", {}},
        {"daywear/daywear2", {}}, {"partywear/partywear4", {}}, {"sleep/sleep1", {}},       {"tattoos/tattooarm1", {}}};
    // Part of every case, and enough to pass alone. A case that gives "skins" again repeats the
    // key, and the later one has to count for MissingHair and MissingTone to be refused.
    constexpr const char* TONE = R"("skins": [{"skin": "plain", "hair": ["1"], "tint": ["brown"]}])";
    struct Case {
        const char* name;
        const char* avatar;  // the myAvatar's members after the tone
        const char* rest;    // the book information's other members
        // Decides which names may be hidden: the skeletal figure refuses "earrings" where the
        // layered one takes it, and the layered one refuses "earring".
        bool layered;
        bool passes;
    };
    // Most faults stand beside a case that differs little and passes, so a refusal can be put down
    // to one thing. Partywear "4/2" passes, "5/2" fails because there is no partywear4 for it, and
    // "4" fails because nothing follows the item. The "_" among the earrings needs no skin.
    const Case cases[] = {
        {"Tone", "", "", false, true},
        {"MissingHair", R"(, "skins": [{"skin": "plain", "hair": ["1", "2"], "tint": ["brown"]}])", "", false, false},
        {"MissingTone", R"(, "skins": [{"skin": "dark"}])", "", false, false},
        {"Props", R"(, "props": {"swimwear": ["1"], "earrings": ["_", "2"], "finale": ["daywear.2"]})", "", false,
         true},
        {"MissingProp", R"(, "props": {"swimwear": ["2"]})", "", false, false},
        {"MissingEarring", R"(, "props": {"earrings": ["1"]})", "", false, false},
        {"Extra", R"(, "propsEpisodeUnlock": {"partywear": ["4/2", "4/2/5"]})", "", false, true},
        {"MissingExtra", R"(, "propsEpisodeUnlock": {"partywear": ["5/2"]})", "", false, false},
        {"ExtraWithoutEpisode", R"(, "propsEpisodeUnlock": {"partywear": ["4"]})", "", false, false},
        {"Start", R"(, "initialSetup": {"skin": "plain", "hair": "1", "tint": "brown", "body": "0"})", "", false, true},
        {"StartNotOffered", R"(, "initialSetup": {"skin": "plain", "hair": "2", "tint": "brown"})", "", false, false},
        {"StartUnknownTint", R"(, "initialSetup": {"hair": "1", "tint": "blue"})", "", false, false},
        {"StartUnknownSection", R"(, "initialSetup": {"hairs": "1"})", "", false, false},
        {"StartUnknownBody", R"(, "initialSetup": {"body": "2"})", "", false, false},
        {"StartMissingOutfit", R"(, "initialSetup": {"sleep": "2"})", "", false, false},
        {"Hidden", R"(, "propsHiddenParts": {"sleep.1": ["shoes"], "tattoos/tattooarm1": ["dress"]})", "", false, true},
        {"HiddenOfMissingItem", R"(, "propsHiddenParts": {"sleep.2": ["shoes"]})", "", false, false},
        {"HiddenUnknownPart", R"(, "propsHiddenParts": {"sleep.1": ["shoe"]})", "", false, false},
        {"HiddenSectionOfSkeleton", R"(, "propsHiddenParts": {"sleep.1": ["earrings"]})", "", false, false},
        {"HiddenSectionOfLayered", R"(, "propsHiddenParts": {"sleep.1": ["earrings", "shoes"]})", "", true, true},
        {"HiddenPartOfLayered", R"(, "propsHiddenParts": {"sleep.1": ["earring"]})", "", true, false},
        {"Keys", R"(, "props": {"daywear": ["2"]}, "propsEpisodeUnlock": {"partywear": ["4/2"]})",
         R"(, "closetPrices": {"hair.1": 8, "partywear.4": 20}, "closetQuestLock": {"daywear.2": "x"},
         "closetNewItems": ["daywear.2"])",
         false, true},
        {"PriceOfMissingItem", R"(, "props": {"daywear": ["2"]})", R"(, "closetPrices": {"daywear.3": 12})", false,
         false},
        {"PriceOfUnknownSection", "", R"(, "closetPrices": {"dayware.2": 12})", false, false},
        {"LockWithoutItem", "", R"(, "closetQuestLock": {"hair": "x"})", false, false},
        {"NewMissingItem", "", R"(, "closetNewItems": ["hair.2"])", false, false},
    };
    base::testing::TemporaryFolder folder;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Doubled braces come out as single ones, so the result is an object with myAvatar,
        // holding the tone and the case's own members, followed by the rest. Each case writes over
        // the file of the one before.
        const fs::path file =
            folder.Write("book.json", fmt::format(R"({{"myAvatar": {{{}{}}}{}}})", TONE, test.avatar, test.rest));
        // The bodies known are "0" and "1", which is why a start with body "2" is refused.
        const WardrobeRules rules{{"0", "1"}, test.layered};
        if (test.passes) {
            EXPECT_NO_THROW(CheckWardrobe(file, skins, rules));
        } else {
            // Another type of exception would fail the case as well.
            EXPECT_THROW(CheckWardrobe(file, skins, rules), ContentError);
        }
    }
}

// The story's top bar looks a member's portrait up by expression and outfit, or by overlay when the scene puts one
// on: every expression a portrait may ask for, in every outfit kind the kit draws, with every overlay it has, is
// there for each member of each book, skeletal and layered alike.
void ExpectEveryPortrait(const fs::path& out, const fs::path& source, const std::string& book) {
    const fs::path folder = out / core::NarrativeDialogSnapshot::Folder(book);
    // The kit and the cast are read with the builder's own readers, so the names expected here
    // follow the descriptions, and a new outfit, member or overlay is checked without a change to
    // this test.
    const Kit kit = ReadKit(source / KIT_FILE, source / KIT_PARTS);
    const Cast cast = ReadCast(source / "packages/game" / book / "looks/cast.json", kit);
    for (const CastMember& member : cast.members) {
        for (const std::string& outfit : kit.outfits) {
            // The kit writes outfits in small letters and the enum's names are capitals, so
            // "daywear" is looked up as DAYWEAR.
            const auto dress = base::ParseEnum<core::AvatarDress>(base::ToUpper(outfit));
            // Asserted because the dress is dereferenced below; an unknown one ends the check for
            // this book.
            ASSERT_TRUE(dress) << outfit << " is no dress of the game's";
            // The value passed serves to pick the enum by its type.
            for (const auto& [expression, name] : EnumNames(core::AvatarExpresion{})) {
                if (expression == core::AvatarExpresion::NONE) continue;
                // Several names may be offered for a face, and the check is for the first. For the
                // overlays below, each name offered must have its file.
                const std::string file =
                    core::NarrativeDialogSnapshot::FaceNames(member.key, expression, *dress).front();
                EXPECT_TRUE(fs::exists(folder / (file + ".png"))) << file;
            }
            for (const auto& [overlay, wear] : kit.overlays) {
                for (const std::string& file :
                     core::NarrativeDialogSnapshot::OverlayNames(base::ToUpper(overlay), member.key, *dress)) {
                    EXPECT_TRUE(fs::exists(folder / (file + ".png"))) << file;
                }
            }
        }
    }
}

// The books' own descriptions and kit make every avatar, with the skins and animations the avatars look up.
TEST(RealAvatarsTest, EveryBookBuilds) {
    // The macro has to be a string literal, since it is joined to the folder's name by the
    // compiler.
    const fs::path source = SUNVARA_SOURCE_DIR "/content";
    for (const char* name : {"sunvara_4", "sunvara_5", "sunvara_6"}) {
        SCOPED_TRACE(name);
        base::testing::TemporaryFolder out;
        const BuildReport report = Build(source / "packages/game" / name, out.Path(), {3, "real", source});
        ASSERT_TRUE(report.Ok()) << report.problems.front().ToString();
        const fs::path avatars = out.Path() / "Books/BooksData" / name / "Avatars";
        ExpectEveryPortrait(out.Path(), source, name);
        // This book is layered: it has an export for the player in place of a Skeletons folder, so
        // the checks on skeletons do not apply.
        if (std::string(name) == "sunvara_6") {
            EXPECT_TRUE(fs::exists(avatars / "Photoshop/player/player.json"));
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(avatars / "Skeletons")) {
            // The folder also holds the page pictures, which are passed over.
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().filename().string());
            std::string error;
            const auto data = SkeletonData::Parse(base::ReadFile(entry.path()).value_or(""), error);
            ASSERT_TRUE(data) << error;
            EXPECT_NE(data->FindAnimation("Expresiones/CTS_flirty"), nullptr);
            EXPECT_NE(data->FindAnimation("Expresiones/surprised_EX"), nullptr);
            ExpectAnEntrance(data);
            ExpectEachExpressionHeldFromItsFirstFrame(data);
            // The player's skeletons, one per body, have names that begin with Player; the rest
            // belong to cast members.
            const bool player = entry.path().filename().string().starts_with("Player");
            // The player's skins are named by section and item, as the wardrobe asks for them,
            // while a member has one skin for each kind of outfit and "normal" for the figure
            // itself.
            const std::vector<const char*> skins =
                player ? std::vector{"swimwear/swimwear1", "daywear/daywear1"}
                       : std::vector{"normal", "swimwear", "daywear", "partywear", "sleep"};
            for (const char* skin : skins) {
                EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
            }
        }
    }
}

}  // namespace
}  // namespace content
