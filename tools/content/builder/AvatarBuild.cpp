/*
 * Plans how a book's avatars and their pictures are built, as a list of steps that each have an
 * id, input files and a function that writes files and returns their relative paths.
 * PlanAvatarSteps reads the kit, the cast and the catalogue once into a BookLooks, which the steps
 * share through a const pointer and so keep alive after planning. The cast decides between the
 * layered export and the skeletal rigs with their templates; the pictures are planned for both.
 * The skins are mostly worked out while planning, because the inputs of a step depend on them.
 */
#include "tools/content/builder/AvatarBuild.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "base/Text.h"
#include "tools/content/builder/ArtBuild.h"
#include "tools/content/builder/AvatarPictures.h"
#include "tools/content/builder/ComponentCheck.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/LayeredExport.h"
#include "tools/content/builder/Looks.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Problem.h"
#include "tools/content/builder/Rig.h"
#include "tools/content/builder/WardrobeCheck.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* PLAYER = "Player";
constexpr const char* OVERLAY_SKIN = "overlay/";
constexpr const char* SWIMWEAR = "swimwear";

// Filled in by PlanAvatarSteps before the first step is planned and only read afterwards, since
// the steps hold it as const.
struct BookLooks {
    std::string book;
    fs::path bookInfo;  // the book information, whose wardrobe the player's skeletons must serve
    Kit kit;
    Cast cast;
    Catalogue catalogue;

    // Ends in a slash, so callers append names directly. It depends on book, which must be set
    // first.
    std::string Folder() const { return "Books/BooksData/" + book + "/"; }
    std::string Skeletons() const { return Folder() + "Avatars/Skeletons/"; }
};

using Looks = std::shared_ptr<const BookLooks>;

// The player's skeleton of a body: the first body is the plain "Player", the others "Player_Body<n>".
std::string PlayerSkeleton(const Catalogue& catalogue, const std::string& body) {
    // Needs at least one body in the catalogue. With the bodies "1" and "2" the names are "Player"
    // and "Player_Body2", so changing which body comes first also changes the file names.
    return body == catalogue.bodies.front() ? std::string(PLAYER) : std::string(PLAYER) + "_Body" + body;
}

std::vector<std::string> WriteAll(const fs::path& out, const std::string& folder, const std::vector<RigFile>& files) {
    std::vector<std::string> written;
    for (const RigFile& file : files) {
        WriteOutput(out, folder + file.relative, file.bytes);
        written.push_back(folder + file.relative);
    }
    return written;
}

// Keeps only the worn skin of each entry; the icon pictures beside it have no place in a rig.
std::vector<SkinPlan> SkinsOf(const std::vector<PlayerSkin>& skins) {
    std::vector<SkinPlan> plans;
    plans.reserve(skins.size());
    for (const PlayerSkin& skin : skins) plans.push_back(skin.skin);
    return plans;
}

// An avatar's template: its component on the root, and a child whose skeleton wears the skins until the avatar
// dresses it.
struct AvatarTemplate {
    std::string name;       // "aurelio", "Player_Body2"
    std::string component;  // "AvatarMarovan", "AvatarPlayer"
    std::string key;
    std::string skeleton;  // its logical path
    std::string skins;

    std::string Xml(const std::string& book) const {
        return fmt::format(R"(<object name="Avatar_{0}">
  <{1} key="{2}" bookKey="{3}"/>
  <object name="Skeleton">
    <SkeletonAnimation skeleton="{4}" skins="{5}" animation="idle" loop="true"/>
  </object>
</object>
)",
                           name, component, key, book, skeleton, skins);
    }
};

AvatarTemplate CastTemplate(const BookLooks& looks, const std::string& key) {
    // The key names both the folder and the skeleton in it, so "aurelio" gives "aurelio/aurelio"
    // below Skeletons. This has to match the folder and skeleton name that PlanSkeletal hands to
    // the rig.
    return {key, "AvatarMarovan", key, looks.Skeletons() + key + "/" + key, "normal, daywear"};
}

std::string FirstLookSkins(const std::vector<PlayerSkin>& skins) {
    std::string list;
    // FirstLook picks out entries by pointer, so skins must outlive this loop. The names are
    // joined as in "a, b", the form the skins attribute takes.
    for (const PlayerSkin* skin : FirstLook(skins)) list += (list.empty() ? "" : ", ") + skin->skin.name;
    return list;
}

AvatarTemplate PlayerTemplate(const BookLooks& looks, const std::string& body) {
    const std::string skeleton = PlayerSkeleton(looks.catalogue, body);
    // Every body keeps the key "Player" and lies in the same folder; only the template's name, its
    // skeleton and its skins differ.
    return {skeleton, "AvatarPlayer", PLAYER, looks.Skeletons() + PLAYER + "/" + skeleton,
            FirstLookSkins(PlayerSkins(looks.kit, looks.catalogue, body))};
}

// Takes the list by value, so the caller's own list is left alone while the extra files are added.
std::vector<fs::path> Inputs(std::vector<fs::path> inputs, std::initializer_list<fs::path> more) {
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

// The templates name the game's components and their fields; a mistake there is the build's, found here.
void CheckWritten(const fs::path& out, const std::vector<std::string>& written) {
    // The check is given full paths to files in the output folder, so it has to run after they are
    // written.
    std::vector<fs::path> files;
    files.reserve(written.size());
    for (const std::string& file : written) files.push_back(out / file);
    const std::vector<Problem> problems = CheckComponents(out, files);
    // A step fails with one error, so only the first problem is told.
    if (!problems.empty()) throw ContentError(problems.front());
}

// Adds one step for each cast member, one for all the player's bodies together, and one for all
// the templates.
void PlanSkeletal(const Looks& looks, const fs::path& out, std::vector<AvatarStep>& steps) {
    const std::string prefix = "skeleton:" + looks->book + "/";
    for (const CastMember& member : looks->cast.members) {
        // The skins are needed now for the list of inputs, and the step takes a copy, so it rigs
        // the very skins whose files it declared.
        const std::vector<SkinPlan> skins = CastSkins(looks->kit, looks->cast, member);
        // The cast file is an input too, because an edit there can change the skins while every
        // picture stays the same.
        steps.push_back({prefix + member.key, Inputs(RigInputs(looks->kit, skins), {looks->cast.file}),
                         [looks, out, key = member.key, skins] {
                             const std::vector<RigFile> files = MakeRig(looks->kit, key + "_Atlas", {{key, skins}});
                             return WriteAll(out, looks->Skeletons() + key + "/", files);
                         }});
    }

    // All bodies go into a single rig call and share the atlas "Player_Atlas", so a change to one
    // body's pictures rebuilds them all. Bodies that use the same picture list it more than once.
    std::vector<SkeletonPlan> bodies;
    std::vector<fs::path> inputs{looks->catalogue.file};
    for (const std::string& body : looks->catalogue.bodies) {
        bodies.push_back(
            {PlayerSkeleton(looks->catalogue, body), SkinsOf(PlayerSkins(looks->kit, looks->catalogue, body))});
        const std::vector<fs::path> used = RigInputs(looks->kit, bodies.back().skins);
        inputs.insert(inputs.end(), used.begin(), used.end());
    }
    // A book without its information file still gets a player. The file is an input only if it
    // exists at planning time, and the step asks again when it runs.
    if (fs::exists(looks->bookInfo)) inputs.push_back(looks->bookInfo);
    steps.push_back({prefix + PLAYER, inputs, [looks, out, bodies] {
                         if (fs::exists(looks->bookInfo)) {
                             // The wardrobe is checked before anything is rigged or written, and
                             // against the skins of the first body only.
                             CheckWardrobe(looks->bookInfo, bodies.front().skins, {looks->catalogue.bodies, false});
                         }
                         const std::string atlas = std::string(PLAYER) + "_Atlas";
                         return WriteAll(out, looks->Skeletons() + PLAYER + "/", MakeRig(looks->kit, atlas, bodies));
                     }});

    // Templates hold names and no pictures, so the three description files are enough as inputs.
    steps.push_back(
        {"templates:" + looks->book, {looks->cast.file, looks->catalogue.file, looks->kit.file}, [looks, out] {
             std::vector<std::string> written;
             const auto write = [&](const AvatarTemplate& avatar) {
                 const std::string file = looks->Folder() + "Avatars/Avatar_" + avatar.name + ".xml";
                 WriteOutput(out, file, avatar.Xml(looks->book));
                 written.push_back(file);
             };
             for (const CastMember& member : looks->cast.members) write(CastTemplate(*looks, member.key));
             for (const std::string& body : looks->catalogue.bodies) write(PlayerTemplate(*looks, body));
             // Runs once after all templates are written, because it reads them back from the
             // output folder.
             CheckWritten(out, written);
             return written;
         }});
}

// The body and the day outfit, as the portraits show a member.
std::vector<const SkinPlan*> DayLook(const std::vector<SkinPlan>& skins) {
    // The list must not be empty, and its first skin is taken as the body. The pointers lead into
    // skins, so the result is good only as long as that list. Without a "daywear" skin the body is
    // shown alone.
    std::vector<const SkinPlan*> look{&skins.front()};
    const auto day = std::ranges::find(skins, "daywear", &SkinPlan::name);
    if (day != skins.end()) look.push_back(&*day);
    return look;
}

// The villa map looks a face up as "<KEY>_Nav", and a captured picture before the fallback "_<KEY>_Nav".
std::string MapFaceFile(const BookLooks& looks, const std::string& fallback, const std::string& key) {
    // A cast may put its faces on another book's map; an empty mapBook means its own. With the
    // fallback "_" and the key "aurelio" the file is "_aurelio_Nav.png".
    const std::string book = looks.cast.mapBook.empty() ? looks.book : looks.cast.mapBook;
    return "Books/BooksData/" + book + "/Navigation/" + fallback + key + "_Nav.png";
}

// The top bar's portraits are drawn about a hundred pixels across; this keeps them sharp on a dense screen.
constexpr int SNAPSHOT_SIZE = 192;

// The story's top bar shows a member in the scene's outfit kind with the face of each expression, as
// "<key>_<EXPRESSION>_<OUTFIT>", and with an overlay on, whatever the expression, as "<OVERLAY>_<OUTFIT>_<key>"
// ("<OVERLAY>_<key>" in swimwear, for the outfits the kit does not draw).
std::vector<std::string> WriteSnapshots(const BookLooks& looks, const fs::path& out, const std::string& key,
                                        const std::vector<SkinPlan>& skins, const SkinPlan& outfit) {
    const std::string folder = looks.Folder() + "Snapshots/";
    // For the key "aurelio", the outfit "daywear" and the expression "happy" the first loop writes
    // "aurelio_HAPPY_DAYWEAR.png".
    const std::string dress = base::ToUpper(outfit.name);
    std::vector<std::string> written;
    const auto write = [&](const std::string& name, const std::vector<const SkinPlan*>& worn,
                           const std::string& expression) {
        const std::string file = folder + name + ".png";
        WriteOutput(out, file, Portrait(looks.kit, Stack(looks.kit, worn, expression), SNAPSHOT_SIZE).EncodePng());
        written.push_back(file);
    };
    for (const std::string& expression : looks.kit.expressions) {
        write(key + "_" + base::ToUpper(expression) + "_" + dress, {&skins.front(), &outfit}, expression);
    }
    for (const SkinPlan& overlay : skins) {
        // The overlays are found among the member's skins by their prefix, which is then cut off:
        // "overlay/mask" gives "MASK_DAYWEAR_aurelio.png".
        if (!overlay.name.starts_with(OVERLAY_SKIN)) continue;
        const std::string name = base::ToUpper(overlay.name.substr(std::string_view(OVERLAY_SKIN).size()));
        write(name + "_" + dress + "_" + key, {&skins.front(), &outfit, &overlay}, "idle");
        // Swimwear writes the same picture a second time under the name without an outfit, so that
        // name is written by one outfit's step only and the steps do not overwrite each other.
        if (outfit.name == SWIMWEAR) write(name + "_" + key, {&skins.front(), &outfit, &overlay}, "idle");
    }
    return written;
}

// Adds a portrait step for each member and a snapshot step for each of the member's outfits, then
// one step for the wardrobe icons of all bodies.
void PlanPictures(const Looks& looks, const fs::path& out, std::vector<AvatarStep>& steps) {
    // The layered book's own pictures are captured on the device; these are only what shows until then.
    const std::string fallback = looks->cast.layered ? "_" : "";
    for (const CastMember& member : looks->cast.members) {
        const std::vector<SkinPlan> skins = CastSkins(looks->kit, looks->cast, member);
        steps.push_back(
            {"pictures:" + looks->book + "/" + member.key, Inputs(RigInputs(looks->kit, skins), {looks->cast.file}),
             [looks, out, member, skins, fallback] {
                 const std::string portrait = looks->Folder() + "SnapshotsHD/" + fallback + member.key + "_PIC.png";
                 const std::string face = MapFaceFile(*looks, fallback, member.key);
                 // The portrait and the map face are made from the same stack, so they show the
                 // same clothes and expression. DayLook points into the step's own copy of the
                 // skins.
                 const std::vector<PictureRef> figure = Stack(looks->kit, DayLook(skins), "idle");
                 WriteOutput(out, portrait, Portrait(looks->kit, figure).EncodePng());
                 WriteOutput(out, face, MapFace(looks->kit, figure).EncodePng());
                 return std::vector<std::string>{portrait, face};
             }});
        for (const SkinPlan& outfit : skins) {
            // Skins that the kit does not list as outfits, such as overlays, get no step of their
            // own.
            if (std::ranges::find(looks->kit.outfits, outfit.name) == looks->kit.outfits.end()) continue;
            // The inputs cover all the member's skins and not just this outfit, because the body
            // and the overlays are drawn into the snapshots as well.
            steps.push_back({"snapshots:" + looks->book + "/" + member.key + "/" + outfit.name,
                             Inputs(RigInputs(looks->kit, skins), {looks->cast.file}),
                             [looks, out, key = member.key, skins, outfit] {
                                 return WriteSnapshots(*looks, out, key, skins, outfit);
                             }});
        }
    }
    std::vector<std::vector<PlayerSkin>> bodies;
    // Icons use pictures of their own, front and back. They are wrapped as skins here only so that
    // RigInputs can list their files; the icons themselves are made from bodies.
    std::vector<SkinPlan> drawn;
    for (const std::string& body : looks->catalogue.bodies) {
        bodies.push_back(PlayerSkins(looks->kit, looks->catalogue, body));
        for (const PlayerSkin& skin : bodies.back()) {
            drawn.push_back({skin.skin.name, skin.iconPictures});
            drawn.push_back({skin.skin.name, skin.iconBack});
        }
    }
    const std::vector<fs::path> inputs = Inputs(RigInputs(looks->kit, drawn), {looks->catalogue.file});
    steps.push_back({"icons:" + looks->book, inputs, [looks, out, bodies] {
                         std::vector<NamedSprite> icons = WardrobeIcons(looks->kit, looks->catalogue, bodies);
                         // The icons use the default atlas options, with a padding of 2, a bleed
                         // of 1 and pages of up to 2048. An icon that does not fit is reported
                         // against the catalogue.
                         return WriteAtlas(std::move(icons), AtlasOptions{}, out, looks->Folder() + "Closet/",
                                           looks->catalogue.file);
                     }});
}

// The layered player is made from the same options, so the book's wardrobe is checked against them before it.
void CheckLayeredWardrobe(const Looks& looks, std::vector<AvatarStep>& steps) {
    // Looks for the step by the end of its id, so the layered steps must already be in the list.
    // If none ends in "/player", nothing is changed.
    const auto player =
        std::ranges::find_if(steps, [](const AvatarStep& step) { return step.id.ends_with("/player"); });
    if (player == steps.end()) return;
    // Makes the player step depend on the wardrobe, so that an edit to the book information runs
    // the check again.
    player->inputs.push_back(looks->bookInfo);
    // Wraps the step's function: the old one is moved into the new lambda before the assignment
    // replaces it, and runs only once the check has passed without throwing.
    player->run = [looks, run = std::move(player->run)] {
        const std::vector<PlayerSkin> skins =
            PlayerSkins(looks->kit, looks->catalogue, looks->catalogue.bodies.front());
        CheckWardrobe(looks->bookInfo, SkinsOf(skins), {looks->catalogue.bodies, true});
        return run();
    };
}

}  // namespace

std::vector<AvatarStep> PlanAvatarSteps(const fs::path& source, const fs::path& shared, const fs::path& out) {
    const fs::path castFile = source / "looks" / "cast.json";
    // A source without a cast has no avatars, and then neither the kit nor the catalogue is read.
    if (!fs::exists(castFile)) return {};
    auto looks = std::make_shared<BookLooks>();
    // The folder's name is the book's name, so the path must not end in a slash, which would make
    // filename() empty.
    looks->book = source.filename().string();
    looks->bookInfo = source / "builtin" / looks->Folder() / (looks->book + ".json");
    // The kit comes first because the cast and the catalogue are read against it. The kit and the
    // catalogue belong to the shared folder, the cast to the book itself.
    looks->kit = ReadKit(shared / KIT_FILE, shared / KIT_PARTS);
    looks->cast = ReadCast(castFile, looks->kit);
    looks->catalogue = ReadCatalogue(shared / CATALOGUE_FILE, looks->kit);

    std::vector<AvatarStep> steps;
    if (looks->cast.layered) {
        PlanLayered(looks->kit, looks->cast, looks->catalogue, looks->Folder() + "Avatars/Photoshop/", out, steps);
        // Must follow PlanLayered, whose player step it changes.
        if (fs::exists(looks->bookInfo)) CheckLayeredWardrobe(looks, steps);
    } else {
        PlanSkeletal(looks, out, steps);
    }
    // Runs for layered books too, where the portraits and map faces get the "_" names that serve
    // as fallbacks.
    PlanPictures(looks, out, steps);
    return steps;
}

}  // namespace content
